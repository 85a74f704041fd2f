#include "interface/batch_print_app.h"

#include <cwctype>

#include "jobfile/job_documents.h"
#include "model/printer_defaults.h"
#include "platform/file_queries.h"
#include "settings/locale_resources.h"
#include "settings/resource_ids.h"
#include "settings/settings_key.h"

namespace {

constexpr wchar_t kProductName[] = L"Vantrel Plansight";
constexpr wchar_t kLocaleProduct[] = L"Plansight";
constexpr int kWizardOk = 1;
// A fresh name is tried this often when the named record is still held by an
// earlier printing instance.
constexpr int kFreshNameAttempts = 4;

bool IsUniqueIdText(const std::wstring& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != L'-' : !std::iswxdigit(static_cast<wint_t>(text[i]))) return false;
    }
    return true;
}

// Marks a call as running for its whole length, on every way out.
class RunningScope {
  public:
    explicit RunningScope(bool& running) : running_(running) { running_ = true; }
    ~RunningScope() { running_ = false; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

  private:
    bool& running_;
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
    const std::wstring locale = GetLocaleName(*platform_.registry, kLocaleProduct);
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

bool CSheafBatchPrintApp::PublishSharedRecord() {
    if (sharedRecord) return false;
    sharedRecord = std::make_unique<CSharedRecord>(*platform_.sharedMemory);
    // A record whose name an earlier printing instance still holds carries its
    // old progress: publish a fresh name instead, so it cannot end the new
    // monitoring at once.
    for (int attempt = 0; attempt < kFreshNameAttempts; ++attempt) {
        const bool opened = OpenSharedRecord(*sharedRecord, sharedRecordName);
        if (!opened || !sharedRecord->Existed()) break;
        std::wstring fresh = CreateSharedRecordName();
        if (fresh.empty() || fresh == sharedRecordName) break;
        CloseSharedRecord(*sharedRecord);
        sharedRecordName = fresh;
    }

    CSettingsKey key(*platform_.registry);
    const long opened = OpenPrintingKey(key, *platform_.registry, systemVersion_, productName);
    bool published = false;
    if (opened == registry::kSuccess && key.HasKey()) {
        WriteStringValue(key, kBatchPrintValue, sharedRecordName.c_str());
        published = true;
    }
    key.Close();
    return published;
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
    const RunningScope running(showRunning_);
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

    // A job saved or opened during an earlier call is read again; its missing
    // documents are reported by the file selection page.
    if (!jobFilePath.empty()) {
        checkFilesOnLoad = true;
        LoadJobFile(jobFilePath);
        checkFilesOnLoad = false;
    }

    const int wizardResult = runWizard ? runWizard(parent) : 2;
    if (wizardResult != kWizardOk) return false;

    if (CountJobDocuments(false) < 1) {
        const std::wstring text = ResourceString(IDS_NOTHING_TO_PRINT_BEFORE) + L" \"" +
                                  jobFilePath + L"\" " + ResourceString(IDS_NOTHING_TO_PRINT_AFTER);
        platform_.messageBoxes->Show(parent, text, caption, mb::kOk | mb::kIconInformation);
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

    ReleasePrintProcess();
    printProcess = platform_.processes->Start(*executable, jobFilePath, parent);

    if (startProgressMonitor)
        startProgressMonitor(parent, documentTotal, CountJobDocuments(false) > 0);
    onFinished = callback;
    return true;
}

void CSheafBatchPrintApp::SetBatchPrintProp(const CBatchPrintProp* props) {
    if (props == nullptr) return;
    propsReceived = true;
    if (sharedRecord) sharedRecord->StoreAll(*props);
}

void CSheafBatchPrintApp::CancelBatchPrint() {
    if (onFinished != nullptr) onFinished();
    if (printProcess != 0) {
        std::uint32_t code = 0;
        if (platform_.processes->ExitCode(printProcess, code) && code == IProcesses::kStillActive)
            platform_.processes->Terminate(printProcess, 0);
    }
    ReleasePrintProcess();
}
