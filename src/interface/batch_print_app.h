// The application object: all module-wide state, from module load to unload,
// and the work behind the three exports. It is platform-neutral; the exports
// create it with the real platform, tests with fakes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "handoff/print_callback.h"
#include "handoff/progress_monitor.h"
#include "handoff/shared_record.h"
#include "jobfile/job_file.h"
#include "model/job_state.h"
#include "model/print_properties.h"
#include "platform/calling_convention.h"
#include "platform/platform.h"
#include "settings/printing_key.h"
#include "settings/resource_strings.h"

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
    // Calls onFinished when one is stored, but never from inside itself.
    void CallFinishedCallback();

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
    // Opens a fresh shared record under a name and publishes the name in
    // "BatchPrint"; true only when the record is new, has a view and the
    // value naming it was written.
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
    // Gives the monitor of a print its dialog (shown or hidden); false when
    // the dialog cannot be made. Set by the composition root; without one
    // a print is started unwatched.
    std::function<bool(std::unique_ptr<CProgressMonitor> monitor, bool visible)>
        startProgressMonitor;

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
    bool OpenFreshSharedRecord();
    void ReportPrintNotStarted(WindowHandle parent);
    // The monitor's own copy of everything of the print just started;
    // logBefore: the log's last write time before the start, if it existed.
    std::unique_ptr<CProgressMonitor> MakeProgressMonitor(
        const std::shared_ptr<CPrintCallback>& callback, ProcessHandle process,
        std::optional<std::uint64_t> logBefore);

    Platform platform_;
    ModuleHandle own_;
    CSystemVersion systemVersion_;
    std::unique_ptr<CJobFile> jobFile_;
    // The callback of the print started last, whose instance printProcess
    // is: CancelBatchPrint and that print's monitor call it once between them.
    std::shared_ptr<CPrintCallback> currentPrint_;
    bool initialized_ = false;
    // A ShowBatchPrintUI call is under way (its wizard, or a message box of
    // it, may dispatch a host message that calls it again).
    bool showRunning_ = false;
    bool inFinishedCallback_ = false;
};
