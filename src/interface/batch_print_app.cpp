#include "interface/batch_print_app.h"

#include <cwctype>
#include <utility>

#include "contract/product_name.h"
#include "contract/published_record_name.h"
#include "handoff/log_path.h"
#include "jobfile/job_documents.h"
#include "model/printer_defaults.h"
#include "model/scoped_flag.h"
#include "platform/file_queries.h"
#include "settings/locale_resources.h"
#include "settings/resource_ids.h"

namespace {

constexpr int kWizardOk = 1;
// A fresh name is made at most this often when the named record is still
// held by an earlier printing instance.
constexpr int kFreshNameAttempts = 4;

bool IsUniqueIdText(const std::wstring& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != L'-' : !std::iswxdigit(static_cast<wint_t>(text[i]))) return false;
    }
    return true;
}

// A printing instance just started, until its print has been handed off:
// its handle is closed on every way out that does not keep it.
class StartedProcess {
  public:
    StartedProcess(IProcesses& processes, ProcessHandle process)
        : processes_(processes), process_(process) {}
    ~StartedProcess() {
        if (process_ != 0) processes_.CloseProcess(process_);
    }
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;

    explicit operator bool() const { return process_ != 0; }
    ProcessHandle get() const { return process_; }
    ProcessHandle Release() { return std::exchange(process_, 0); }
    // Ends the instance when it still runs.
    void End() {
        std::uint32_t code = 0;
        if (process_ != 0 && processes_.ExitCode(process_, code) &&
            code == IProcesses::kStillActive)
            processes_.Terminate(process_, 0);
    }

  private:
    IProcesses& processes_;
    ProcessHandle process_;
};

}  // namespace

CSheafBatchPrintApp::CSheafBatchPrintApp(const Platform& platform, ModuleHandle ownModule)
    : platform_(platform), own_(ownModule), systemVersion_(*platform.osVersion) {
    if (platform.xmlDocuments != nullptr)
        jobFile_ = std::make_unique<CJobFile>(*this, *platform.fileSystem, *platform.xmlDocuments,
                                              *platform.messageBoxes, *this, caption);
}

CSheafBatchPrintApp::~CSheafBatchPrintApp() = default;

bool CSheafBatchPrintApp::InitInstance() {
    if (initialized_) return true;
    initialized_ = true;
    LoadResourceModule();
    sharedRecordName = CreateSharedRecordName();
    productName = kProductName;
    if (std::wstring text = ResourceString(IDS_CAPTION); !text.empty()) caption = text;
    return true;
}

void CSheafBatchPrintApp::ExitInstance() {
    if (sharedRecord) {
        CloseSharedRecord(*sharedRecord);
        sharedRecord.reset();
    }
    ReleasePrintProcess();
    if (resourceModule != 0) {
        platform_.moduleInfo->FreeResourceModule(resourceModule);
        resourceModule = 0;
    }
}

void CSheafBatchPrintApp::LoadResourceModule() {
    if (resourceModule != 0) return;
    const std::wstring locale = GetLocaleName(*platform_.registry, kProductName);
    LoadedResourceModule loaded = LoadLocaleResourceModule(
        *platform_.moduleInfo, *platform_.messageBoxes, own_, locale, kResourceModuleFile);
    if (loaded.handle != 0) {
        resourceModule = loaded.handle;
        resourceModulePath = loaded.path;
    }
}

std::wstring CSheafBatchPrintApp::ResourceString(unsigned id) {
    return platform_.moduleInfo->LoadResourceString(CurrentResourceModule(), id);
}

std::wstring CSheafBatchPrintApp::CreateSharedRecordName() {
    std::optional<std::wstring> text = platform_.uniqueIds->CreateUniqueIdText();
    if (!text || !IsUniqueIdText(*text)) return {};
    for (wchar_t& c : *text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return *text;
}

bool CSheafBatchPrintApp::PathExists(const std::wstring& path) {
    return ::PathExists(*platform_.fileSystem, path);
}

std::int32_t CSheafBatchPrintApp::CountSheafFiles(const std::wstring& folder) {
    return ::CountSheafFiles(*platform_.fileSystem, folder);
}

std::int32_t CSheafBatchPrintApp::CountJobDocuments(bool emptyFolderCountsOne) {
    return ::CountJobDocuments(jobEntries, *platform_.fileSystem, emptyFolderCountsOne);
}

bool CSheafBatchPrintApp::SaveJobFile(const std::wstring& path, bool showMissingReport) {
    return jobFile_ && jobFile_->SaveJobFile(path, showMissingReport);
}

int CSheafBatchPrintApp::LoadJobFile(const std::wstring& path) {
    return jobFile_ ? jobFile_->LoadJobFile(path) : -1;
}

int CSheafBatchPrintApp::CompareJobWithFile() {
    return jobFile_ ? jobFile_->CompareJobWithFile() : CJobFile::JobFileUnreadable;
}

void CSheafBatchPrintApp::RefreshSectionCount(std::size_t index) {
    if (jobFile_) jobFile_->RefreshSectionCount(index);
}

void CSheafBatchPrintApp::DeleteTemporaryJobFile() {
    if (!jobFileIsTemporary) return;
    platform_.fileSystem->RemoveFile(jobFilePath);
    jobFilePath.clear();
    jobFileIsTemporary = false;
}

bool CSheafBatchPrintApp::OpenFreshSharedRecord() {
    for (int freshNames = 0;; ++freshNames) {
        if (!OpenSharedRecord(*sharedRecord, sharedRecordName)) return false;
        if (!sharedRecord->Existed()) return true;
        // A record whose name an earlier printing instance still holds carries
        // its old progress, which could end the new monitoring at once.
        CloseSharedRecord(*sharedRecord);
        if (freshNames == kFreshNameAttempts) return false;
        std::wstring fresh = CreateSharedRecordName();
        if (fresh.empty() || fresh == sharedRecordName) return false;
        sharedRecordName = fresh;
    }
}

bool CSheafBatchPrintApp::PublishSharedRecord() {
    if (sharedRecord) return false;
    sharedRecord = std::make_unique<CSharedRecord>(*platform_.sharedMemory);
    // An empty name, left by a unique id that could not be made at start,
    // names nothing: another try now.
    if (sharedRecordName.empty()) sharedRecordName = CreateSharedRecordName();
    // The printing instance can only find a record of its own under a name:
    // without one, without a view or on an old record nothing is handed off.
    const bool fresh = !sharedRecordName.empty() && OpenFreshSharedRecord();

    const bool written =
        PublishRecordName(*platform_.registry, systemVersion_, sharedRecordName, productName);
    return fresh && written;
}

void CSheafBatchPrintApp::ReleasePrintProcess() {
    if (printProcess != 0) {
        platform_.processes->CloseProcess(printProcess);
        printProcess = 0;
    }
}

bool CSheafBatchPrintApp::ShowBatchPrintUI(WindowHandle parent,
                                           const CommonPrintProperties* hostSettings,
                                           HostCallback callback) {
    // Two wizards over one job would corrupt it: a call made while one runs
    // is refused before it touches anything.
    if (showRunning_) return false;
    const CScopedFlag running(showRunning_);
    if (hostSettings == nullptr) return false;

    // Without a printer to use (no printing services count as none) there is
    // nothing to print on.
    if (platform_.printing == nullptr ||
        !LoadPrinterDefaults(*platform_.printing, *hostSettings, defaultProps.common)) {
        platform_.messageBoxes->Show(parent, ResourceString(IDS_NO_PRINTER), caption,
                                     mb::kOk | mb::kIconInformation);
        return false;
    }

    DeleteTemporaryJobFile();

    // A job saved or opened during an earlier call is read again, a file
    // opened read-only as such; its missing documents are reported by the
    // file selection page.
    if (!jobFilePath.empty()) {
        const CScopedFlag checkFiles(checkFilesOnLoad);
        const CScopedFlag readOnly(loadReadOnly, IsReadOnlyJob(*this));
        LoadJobFile(jobFilePath);
    }

    const int wizardResult = runWizard ? runWizard(parent) : 2;
    if (wizardResult != kWizardOk) return false;

    if (CountJobDocuments(false) < 1) {
        const std::wstring text = ResourceString(IDS_NOTHING_TO_PRINT_BEFORE) + L" \"" +
                                  jobFilePath + L"\" " + ResourceString(IDS_NOTHING_TO_PRINT_AFTER);
        platform_.messageBoxes->Show(parent, text, caption, mb::kOk | mb::kIconInformation);
        // A job without entries has nothing a printing instance could even
        // report on: it is not handed off.
        if (jobEntries.Empty()) return false;
    }

    const std::optional<std::wstring> executable = platform_.moduleInfo->ModuleFileName(0);
    if (!executable) return false;

    documentTotal = 0;
    if (sharedRecord) {
        CloseSharedRecord(*sharedRecord);
        sharedRecord.reset();
    }
    documentTotal = CountJobDocuments(true);

    if (!PublishSharedRecord()) return false;

    // Only a log written after this moment is this print's own.
    const std::optional<std::uint64_t> logBefore =
        LastWriteTimeOf(*platform_.fileSystem, LogPathFor(jobFilePath));
    // The print started before stays the one CancelBatchPrint calls back for
    // and ends until this one is handed off whole: its process handle is
    // replaced only then.
    StartedProcess started(*platform_.processes,
                           platform_.processes->Start(*executable, jobFilePath, parent));
    if (!started) {
        ReportPrintNotStarted(parent);
        return false;
    }

    auto print = std::make_shared<CPrintCallback>(callback);
    if (startProgressMonitor) {
        if (!startProgressMonitor(MakeProgressMonitor(print, started.get(), logBefore),
                                  CountJobDocuments(false) > 0)) {
            // No one would watch this print, tell its end or stop it: it is
            // ended at once and counts as not started.
            started.End();
            ReportPrintNotStarted(parent);
            return false;
        }
        // The monitor deletes a temporary job file when its print ends; the
        // application forgets it now, so the next wizard neither deletes it
        // under the printing instance nor reads it as the job to show.
        if (jobFileIsTemporary) {
            jobFilePath.clear();
            jobFileIsTemporary = false;
        }
    }
    ReleasePrintProcess();
    printProcess = started.Release();
    currentPrint_ = std::move(print);
    onFinished = callback;
    return true;
}

void CSheafBatchPrintApp::ReportPrintNotStarted(WindowHandle parent) {
    // Nothing will print: the user hears so, and a job file written only for
    // this print goes.
    platform_.messageBoxes->Show(parent, ResourceString(IDS_PRINTING_NOT_STARTED), caption,
                                 mb::kOk | mb::kIconExclamation);
    DeleteTemporaryJobFile();
}

std::unique_ptr<CProgressMonitor> CSheafBatchPrintApp::MakeProgressMonitor(
    const std::shared_ptr<CPrintCallback>& callback, ProcessHandle process,
    std::optional<std::uint64_t> logBefore) {
    ProgressHandOff handOff;
    // A view of its own: the printer settings page of a later wizard closes
    // the application's record, never the monitor's.
    handOff.record = std::make_unique<CSharedRecord>(*platform_.sharedMemory);
    OpenSharedRecord(*handOff.record, sharedRecordName);
    handOff.process = platform_.processes->Duplicate(process);
    handOff.total = documentTotal;
    handOff.jobFilePath = jobFilePath;
    handOff.jobFileIsTemporary = jobFileIsTemporary;
    handOff.openLogWhenDone = openLogWhenDone;
    handOff.logAtHandOff = logBefore;
    handOff.callback = callback;
    return std::make_unique<CProgressMonitor>(
        std::move(handOff), ProgressServices{*platform_.fileSystem, *platform_.processes,
                                             *platform_.messageBoxes, *this, caption, nullptr});
}

void CSheafBatchPrintApp::SetBatchPrintProp(const CBatchPrintProp* props) {
    if (props == nullptr) return;
    propsReceived = true;
    if (sharedRecord) sharedRecord->StoreAll(*props);
}

void CSheafBatchPrintApp::CallFinishedCallback() {
    // A host that cancels from inside its callback is not called back again.
    if (onFinished == nullptr || inFinishedCallback_) return;
    const CScopedFlag calling(inFinishedCallback_);
    onFinished();
}

void CSheafBatchPrintApp::CancelBatchPrint() {
    // A print that has called the host back already is not called again.
    if (currentPrint_)
        currentPrint_->CallOnce();
    else
        CallFinishedCallback();
    if (printProcess != 0) {
        std::uint32_t code = 0;
        if (platform_.processes->ExitCode(printProcess, code) && code == IProcesses::kStillActive)
            platform_.processes->Terminate(printProcess, 0);
    }
    ReleasePrintProcess();
}
