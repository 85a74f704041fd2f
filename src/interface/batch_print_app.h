// The application object: all module-wide state, from module load to unload,
// and the work behind the three exports. It is platform-neutral; the exports
// create it with the real platform, tests with fakes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "handoff/shared_record.h"
#include "jobfile/job_file.h"
#include "model/job_state.h"
#include "model/print_properties.h"
#include "platform/calling_convention.h"
#include "platform/platform.h"
#include "settings/printing_key.h"
#include "settings/resource_strings.h"

using HostCallback = void(SBP_CDECL*)();

class CSheafBatchPrintApp : public CJobState, public IResourceStrings {
  public:
    CSheafBatchPrintApp(const Platform& platform, ModuleHandle ownModule);
    ~CSheafBatchPrintApp() override;
    CSheafBatchPrintApp(const CSheafBatchPrintApp&) = delete;
    CSheafBatchPrintApp& operator=(const CSheafBatchPrintApp&) = delete;

    // Start-up work, run once from the first export call.
    bool InitInstance();
    // End work at unload: only what is safe while the module is being unloaded.
    void ExitInstance();

    bool ShowBatchPrintUI(WindowHandle parent, const CommonPrintProperties* hostSettings,
                          HostCallback callback);
    void SetBatchPrintProp(const CBatchPrintProp* props);
    void CancelBatchPrint();

    // Helpers other parts of the module use.
    bool PathExists(const std::wstring& path);
    std::int32_t CountSheafFiles(const std::wstring& folder);
    std::int32_t CountJobDocuments(bool emptyFolderCountsOne);
    void DeleteTemporaryJobFile();
    // The job file operations on this application's job (see CJobFile). Without
    // XML documents on the platform, saving fails and loading gives -1.
    bool SaveJobFile(const std::wstring& path, bool showMissingReport);
    int LoadJobFile(const std::wstring& path);
    int CompareJobWithFile();
    void RefreshSectionCount(std::size_t index);
    std::wstring CreateSharedRecordName();
    bool PublishSharedRecord();
    void LoadResourceModule();
    std::wstring ResourceString(unsigned id) override;
    // The module strings and dialogs come from.
    ModuleHandle CurrentResourceModule() const { return resourceModule ? resourceModule : own_; }

    const Platform& platform() const { return platform_; }
    CSystemVersion& systemVersion() { return systemVersion_; }

    // The wizard, run modally; returns the frame's result (1 for OK). Set by
    // the composition root; without one the wizard counts as cancelled.
    std::function<int(WindowHandle parent)> runWizard;
    // Creates the progress monitor for the hand-off (visible or hidden).
    std::function<void(WindowHandle parent, std::int32_t total, bool visible)> startProgressMonitor;

    CBatchPrintProp defaultProps;
    std::wstring sharedRecordName;
    std::wstring productName;
    std::wstring caption;
    std::unique_ptr<CSharedRecord> sharedRecord;
    std::int32_t documentTotal = 0;
    bool openLogWhenDone = true;
    HostCallback onFinished = nullptr;
    bool propsReceived = false;
    ModuleHandle resourceModule = 0;
    // Full path of the loaded resource module; its version block names the
    // default job folder.
    std::wstring resourceModulePath;
    ProcessHandle printProcess = 0;

  private:
    void ReleasePrintProcess();

    Platform platform_;
    ModuleHandle own_;
    CSystemVersion systemVersion_;
    std::unique_ptr<CJobFile> jobFile_;
    bool initialized_ = false;
    // A ShowBatchPrintUI call is under way (its wizard, or a message box of
    // it, may dispatch a host message that calls it again).
    bool showRunning_ = false;
};
