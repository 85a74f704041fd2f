// What the wizard frame's rules work with, taken from the application: its
// job, strings, caption, platform and job file, with the job file dialogs of
// the platform, and for the printer settings page its shared record. The
// composition root makes one for each wizard run and hands Context() to the
// frame and PrinterSettings() to the page; it must outlive them.
#pragma once

#include <string>

#include "interface/batch_print_app.h"
#include "platform/job_file_dialogs.h"
#include "wizard/job_file_loader.h"
#include "wizard/job_file_operations.h"
#include "wizard/printer_settings_rules.h"
#include "wizard/wizard_frame_rules.h"

class CWizardServices final : public IJobFileOperations,
                              public IJobFileLoader,
                              public ISharedRecordOwner {
  public:
    CWizardServices(CSheafBatchPrintApp& app, IJobFileDialogs& dialogs)
        : app_(app), dialogs_(dialogs) {}

    WizardFrameContext Context() {
        return WizardFrameContext{
            JobLocationsContext{app_, app_, app_.caption, app_.productName, app_.resourceModulePath,
                                app_.systemVersion(), app_.platform(), *this, dialogs_},
            *this, app_.openLogWhenDone};
    }

    PrinterSettingsContext PrinterSettings() {
        const Platform& platform = app_.platform();
        return PrinterSettingsContext{app_,
                                      app_,
                                      app_.caption,
                                      *platform.messageBoxes,
                                      *platform.fileSystem,
                                      *this,
                                      app_.propsReceived};
    }

    CSharedRecord* SharedRecord() override { return app_.sharedRecord.get(); }
    // The hand-off's own sequence: a fresh record (under a new name when an
    // earlier printing instance still holds the old one), then "BatchPrint".
    void PublishSharedRecord() override {
        if (!app_.sharedRecord) app_.PublishSharedRecord();
    }
    void CloseSharedRecord() override {
        if (!app_.sharedRecord) return;
        ::CloseSharedRecord(*app_.sharedRecord);
        app_.sharedRecord.reset();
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
