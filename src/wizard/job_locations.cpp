#include "wizard/job_locations.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "contract/default_job_folder.h"
#include "contract/job_file_extension.h"
#include "contract/ordinal_case.h"
#include "jobfile/job_documents.h"
#include "platform/shell_folders.h"
#include "settings/resource_ids.h"
#include "settings/settings_key.h"

namespace {

// The text before the last backslash; empty when there is none.
std::wstring FolderOf(const std::wstring& path) {
    const std::size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// The text after the last backslash; all of it when there is none.
std::wstring NameOf(const std::wstring& path) {
    const std::size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Takes the first free one of folder + name, "name (2)", "name (3)" and so
// on (the number goes before the extension) by creating it empty; nullopt
// when none can be made.
std::optional<std::wstring> ReserveTemporaryFile(IFileSystem& fileSystem,
                                                 const std::wstring& folder,
                                                 const std::wstring& name) {
    constexpr int kMaxVariants = 100;
    const std::size_t dot = name.rfind(L'.');
    const std::wstring stem = dot == std::wstring::npos ? name : name.substr(0, dot);
    const std::wstring extension = dot == std::wstring::npos ? std::wstring() : name.substr(dot);
    for (int n = 1; n <= kMaxVariants; ++n) {
        const std::wstring path =
            folder + (n == 1 ? name : stem + L" (" + std::to_wstring(n) + L")" + extension);
        if (fileSystem.CreateNewFile(path)) return path;
        // A name that is not taken but cannot be made will not be made
        // under another number either.
        if (!fileSystem.FindsAny(path)) return std::nullopt;
    }
    return std::nullopt;
}

// Makes the reserved temporary file the job's for the length of its save:
// kept, the job has that file and no read-only mark; on every other way
// out, exceptions included, the job gets back its file and flag and the
// reserved file goes.
class CTemporarySaveScope {
  public:
    CTemporarySaveScope(CJobState& job, IFileSystem& fileSystem, const std::wstring& path)
        : job_(job),
          fileSystem_(fileSystem),
          path_(path),
          previousPath_(job.jobFilePath),
          previousTemporary_(job.jobFileIsTemporary) {
        try {
            job_.jobFilePath = path_;
        } catch (...) {
            fileSystem_.RemoveFile(path_);
            throw;
        }
        job_.jobFileIsTemporary = true;
    }
    ~CTemporarySaveScope() {
        if (kept_) return;
        job_.jobFilePath.swap(previousPath_);
        job_.jobFileIsTemporary = previousTemporary_;
        fileSystem_.RemoveFile(path_);
    }
    CTemporarySaveScope(const CTemporarySaveScope&) = delete;
    CTemporarySaveScope& operator=(const CTemporarySaveScope&) = delete;
    void Keep() {
        job_.readOnlyJobFile.clear();
        kept_ = true;
    }

  private:
    CJobState& job_;
    IFileSystem& fileSystem_;
    const std::wstring& path_;
    std::wstring previousPath_;
    bool previousTemporary_;
    bool kept_ = false;
};

}  // namespace

CJobLocations::CJobLocations(const JobLocationsContext& context) : context_(context) {}

std::wstring CJobLocations::GetDefaultJobFolder() {
    return DefaultJobFolder(context_.platform, context_.systemVersion, context_.resourceModulePath,
                            context_.productName);
}

void CJobLocations::StoreLastJobFolder(const std::wstring& folder) {
    IRegistry& registry = *context_.platform.registry;
    CSettingsKey key(registry);
    const long opened =
        OpenPrintingKey(key, registry, context_.systemVersion, context_.productName);
    if (opened == registry::kSuccess && key.HasKey())
        WriteStringValue(key, kLastJobFolderValue, folder.c_str());
    key.Close();
}

std::wstring CJobLocations::ProposeJobFileName() const {
    const CJobState& job = context_.job;
    if (!job.jobFilePath.empty()) return job.jobFilePath;
    if (job.jobEntries.Empty()) return {};
    const wchar_t* fileName = job.jobEntries.At(0).fileName;
    if (fileName == nullptr) return {};

    std::wstring name = fileName;
    if (IsSheafFile(name)) name.erase(name.rfind(L'.'));
    return name + kJobFileExtension;
}

int CJobLocations::SaveJob(bool toTemporaryFile) {
    CJobState& job = context_.job;
    if (job.jobEntries.Empty()) return kNothingToSave;
    const std::wstring name = ProposeJobFileName();
    if (name.empty()) return kNothingToSave;

    if (toTemporaryFile) {
        IFileSystem& fileSystem = *context_.platform.fileSystem;
        const std::wstring folder = fileSystem.TemporaryFolder();
        std::wstring path = folder + NameOf(name);
        // Without a temporary folder the name alone would be a path relative
        // to whatever the current folder is: count that as a failed save.
        bool saved = false;
        if (!folder.empty()) {
            // The file is later deleted as ours, so it must be one this save
            // made: a name already taken (a job kept there, any file) gets
            // a free variant instead of being overwritten.
            const std::optional<std::wstring> reserved =
                ReserveTemporaryFile(fileSystem, folder, NameOf(name));
            if (reserved) {
                path = *reserved;
                CTemporarySaveScope scope(job, fileSystem, path);
                saved = context_.jobFile.SaveJobFile(path, true);
                if (saved) scope.Keep();
            }
        }
        if (!saved) {
            ReportSaveFailure(path);
            return kStay;
        }
        return kNothingToSave;
    }

    SaveJobFileRequest request;
    request.owner = owner_;
    request.initialName = name;
    request.readOnlyJob = readOnlyJob();
    request.jobFilePath = job.jobFilePath;
    request.caption = context_.caption;
    if (!SameIgnoringCase(name, job.jobFilePath)) request.initialFolder = GetDefaultJobFolder();

    const SaveJobFileChoice choice = context_.dialogs.ShowSaveDialog(request);
    if (choice.result != dialog::kOk) return kStay;

    const std::wstring previousPath = job.jobFilePath;
    const bool saved = context_.jobFile.SaveJobFile(choice.path, true);
    StoreLastJobFolder(FolderOf(choice.path));
    if (!saved) {
        ReportSaveFailure(choice.path);
        return kSaveFailed;
    }
    // Saved under another name, the job is no longer the file opened
    // read-only; the new file is the user's own.
    if (job.jobFilePath != previousPath) job.readOnlyJobFile.clear();
    return kSaved;
}

int CJobLocations::PromptSaveChanges() {
    const int state = context_.jobFile.CompareJobWithFile();
    IMessageBoxes& boxes = *context_.platform.messageBoxes;
    const std::uint32_t flags = mb::kYesNoCancel | mb::kIconQuestion;

    if (state == IJobFileOperations::kJobNotSaved) {
        const int answer = boxes.Show(owner_, context_.strings.ResourceString(IDS_SAVE_NEW_JOB),
                                      context_.caption, flags);
        if (answer == mb::kAnswerYes) {
            const int saved = SaveJob(false);
            return saved == kSaveFailed ? kStay : saved;
        }
        if (answer == mb::kAnswerNo) return mb::kAnswerNo;
        return kStay;
    }
    if (state == IJobFileOperations::kJobChanged) {
        const std::wstring path = context_.job.jobFilePath;
        const std::wstring text =
            context_.strings.ResourceString(IDS_JOB_CHANGED_BEFORE) + L" " + path + L"?";
        const int answer = boxes.Show(owner_, text, context_.caption, flags);
        if (answer == mb::kAnswerYes) {
            // Saved over its own file whether or not it was opened read-only.
            if (!context_.jobFile.SaveJobFile(path, true)) {
                ReportSaveFailure(path);
                return kStay;
            }
            return mb::kAnswerYes;
        }
        if (answer == mb::kAnswerNo) return mb::kAnswerNo;
        return kStay;
    }
    return state;
}

void CJobLocations::ReportSaveFailure(const std::wstring& path) {
    std::wstring text = context_.strings.ResourceString(IDS_JOB_SAVE_FAILED);
    if (!path.empty()) text += L"\r\n(" + path + L")";
    context_.platform.messageBoxes->Show(owner_, text, context_.caption,
                                         mb::kOk | mb::kIconExclamation);
}
