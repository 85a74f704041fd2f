#include "interface/wizard_composition.h"

#include "ui/readonly_file_dialog.h"
#include "wizard/job_file_loader.h"
#include "wizard/job_file_operations.h"
#include "wizard/win32/wizard_run.h"

namespace {

// The application's job file operations, as the wizard's rules reach them.
class CAppJobFile final : public IJobFileOperations, public IJobFileLoader {
  public:
    explicit CAppJobFile(CSheafBatchPrintApp& app) : app_(app) {}
    bool SaveJobFile(const std::wstring& path, bool showMissingReport) override {
        return app_.SaveJobFile(path, showMissingReport);
    }
    int CompareJobWithFile() override { return app_.CompareJobWithFile(); }
    int LoadJobFile(const std::wstring& path) override { return app_.LoadJobFile(path); }

  private:
    CSheafBatchPrintApp& app_;
};

}  // namespace

int RunWizardFor(CSheafBatchPrintApp& app, WindowHandle parent) {
    CAppJobFile jobFile(app);
    CJobFileDialogs dialogs(app, *app.platform().messageBoxes);
    const JobLocationsContext locations{app,
                                        app,
                                        app.caption,
                                        app.productName,
                                        app.resourceModulePath,
                                        app.systemVersion(),
                                        app.platform(),
                                        jobFile,
                                        dialogs};
    const WizardFrameContext context{locations, jobFile, app.openLogWhenDone};
    return RunBatchPrintWizard(context, parent);
}
