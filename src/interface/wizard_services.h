// What the wizard frame's rules work with, taken from the application: its
// job, strings, caption, platform and job file, with the job file dialogs of
// the platform. The composition root makes one for each wizard run and hands
// Context() to the frame; it must outlive the frame.
#pragma once

#include <string>

#include "interface/batch_print_app.h"
#include "platform/job_file_dialogs.h"
#include "wizard/job_file_loader.h"
#include "wizard/job_file_operations.h"
#include "wizard/wizard_frame_rules.h"

class CWizardServices final : public IJobFileOperations, public IJobFileLoader {
  public:
    CWizardServices(CSheafBatchPrintApp& app, IJobFileDialogs& dialogs)
        : app_(app), dialogs_(dialogs) {}

    WizardFrameContext Context() {
        return WizardFrameContext{
            JobLocationsContext{app_, app_, app_.caption, app_.productName, app_.resourceModulePath,
                                app_.systemVersion(), app_.platform(), *this, dialogs_},
            *this, app_.openLogWhenDone};
    }

    bool SaveJobFile(const std::wstring& path, bool showMissingReport) override {
        return app_.SaveJobFile(path, showMissingReport);
    }
    int CompareJobWithFile() override { return app_.CompareJobWithFile(); }
    int LoadJobFile(const std::wstring& path) override { return app_.LoadJobFile(path); }

  private:
    CSheafBatchPrintApp& app_;
    IJobFileDialogs& dialogs_;
};
