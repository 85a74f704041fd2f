// A frame whose dialog cannot be made ends the run with -1, which hands
// nothing off. An error raised inside the running wizard (here: out of memory while the
// job is compared with its file at the finishing step) ends the modal run,
// takes the frame and its pages down, leaves the host's window alone, and
// reaches the caller of ShowBatchPrintUI with nothing handed off; the
// caller's module state is restored on the way out.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "e2e/wizard_driver.h"
#include "interface/batch_print_app.h"
#include "interface/win32_platform.h"
#include "interface/wizard_services.h"
#include "model/record_errors.h"
#include "platform/fake/fake_message_boxes.h"
#include "platform/fake/fake_processes.h"
#include "settings/resource_ids.h"
#include "ui/module_state.h"
#include "win32_test_support.h"
#include "wizard/win32/readonly_file_dialog.h"
#include "wizard/win32/wizard_run.h"

namespace {

// The job file of the application, but comparing runs out of memory.
class FailingCompare : public IJobFileOperations, public IJobFileLoader {
  public:
    explicit FailingCompare(CSheafBatchPrintApp& app) : app_(app) {}
    bool SaveJobFile(const std::wstring& path, bool report) override {
        return app_.SaveJobFile(path, report);
    }
    int CompareJobWithFile() override {
        ++compares;
        throw COutOfMemoryError();
    }
    int LoadJobFile(const std::wstring& path) override { return app_.LoadJobFile(path); }
    int compares = 0;

  private:
    CSheafBatchPrintApp& app_;
};

int finishedCalls = 0;
void __cdecl CountFinished() { ++finishedCalls; }

TEST(WizardFailureTest, AnErrorInsideTheWizardEndsItAndReachesTheCallerWithNothingHandedOff) {
    Win32Platform real;
    CSheafBatchPrintApp app(real.platform(),
                            reinterpret_cast<ModuleHandle>(::GetModuleHandleW(nullptr)));
    app.InitInstance();
    ASSERT_NE(app.resourceModule, 0u) << "the en-US resource module beside the test";
    // A job with a file and an entry, so that the file selection page keeps
    // it and lets the user go on.
    app.jobFilePath = L"C:\\sbp-failure\\week.bpj";
    CBatchPrintProp entry;
    SetString(entry.fileName, L"Tower.sheaf");
    SetString(entry.folder, L"C:\\sbp-failure");
    app.jobEntries.Append(entry);
    FailingCompare jobFile(app);
    CJobFileDialogs dialogs(app, real.messageBoxes);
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
    HWND frameSeen = nullptr;
    CWizardServices services(app, dialogs);
    const PrinterSettingsContext printerSettings = services.PrinterSettings();
    app.runWizard = [&](WindowHandle parent) {
        return RunBatchPrintWizard(context, app.defaultProps.common, printerSettings, parent);
    };

    // The host's window.
    HWND host = ::CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);

    // A user who goes to the last page and finishes.
    e2e::WizardDriver driver(::GetCurrentProcessId());
    std::thread user([&] {
        frameSeen = driver.WaitForWizard();
        if (frameSeen == nullptr) return;
        for (int page = 1; page <= 3; ++page) driver.ClickAndWaitForPage(IDOK, page);
        driver.Click(IDOK);
        if (!driver.WaitForWizardClosed()) driver.CloseEverything();
    });

    const auto outer = reinterpret_cast<HINSTANCE>(0x1000);
    CResourceHandleScope caller(outer);
    CommonPrintProperties settings{};
    bool result = true;
    bool raised = false;
    try {
        // The module's state for the call, as every export takes it.
        CResourceHandleScope module(reinterpret_cast<HINSTANCE>(app.CurrentResourceModule()));
        result =
            app.ShowBatchPrintUI(reinterpret_cast<WindowHandle>(host), &settings, &CountFinished);
    } catch (const COutOfMemoryError&) {
        raised = true;
        result = false;
    }
    user.join();

    ASSERT_NE(frameSeen, nullptr) << "the wizard was shown";
    EXPECT_TRUE(raised) << "the error reached the caller, not the window procedure's caller";
    EXPECT_FALSE(result);
    EXPECT_EQ(jobFile.compares, 1);
    EXPECT_FALSE(::IsWindow(frameSeen)) << "the frame and its pages have gone";
    EXPECT_TRUE(::IsWindow(host)) << "the host's window is only borrowed";
    EXPECT_EQ(CurrentResourceHandle(), outer);
    EXPECT_EQ(app.printProcess, 0u) << "nothing was handed off";
    EXPECT_EQ(app.onFinished, nullptr);
    EXPECT_EQ(finishedCalls, 0);
    ::DestroyWindow(host);
}

// The frame is made from dialog template 1005 of the current resource
// module; a module without it (the test itself) makes no frame, and the run
// ends with -1. A job that would print is not handed off all the same.
TEST(WizardFailureTest, AFrameThatCannotBeMadeHandsNothingOff) {
    Win32Platform real;
    // Nothing of a print escapes the test: the printing instance and any
    // message are recorded only.
    FakeProcesses processes;
    FakeMessageBoxes boxes;
    Platform platform = real.platform();
    platform.processes = &processes;
    platform.messageBoxes = &boxes;
    const auto self = reinterpret_cast<ModuleHandle>(::GetModuleHandleW(nullptr));
    CSheafBatchPrintApp app(platform, self);
    app.InitInstance();
    const std::wstring folder = win32test::ExecutableFolder();
    const std::wstring document = folder + L"sbp-frame-failure.sheaf";
    HANDLE file = ::CreateFileW(document.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ::CloseHandle(file);
    CBatchPrintProp entry;
    SetString(entry.fileName, L"sbp-frame-failure.sheaf");
    SetString(entry.folder, folder.substr(0, folder.size() - 1).c_str());
    app.jobEntries.Append(entry);
    ASSERT_EQ(app.CountJobDocuments(false), 1) << "a job that would print";

    CJobFileDialogs dialogs(app, boxes);
    CWizardServices services(app, dialogs);
    const WizardFrameContext context = services.Context();
    const PrinterSettingsContext printerSettings = services.PrinterSettings();
    int wizardResult = 0;
    app.runWizard = [&](WindowHandle parent) {
        wizardResult =
            RunBatchPrintWizard(context, app.defaultProps.common, printerSettings, parent);
        return wizardResult;
    };

    CommonPrintProperties settings{};
    bool result = true;
    {
        CResourceHandleScope module(reinterpret_cast<HINSTANCE>(self));
        result = app.ShowBatchPrintUI(0, &settings, &CountFinished);
    }
    ::DeleteFileW(document.c_str());

    EXPECT_EQ(wizardResult, -1) << "no frame was made";
    EXPECT_FALSE(result);
    EXPECT_TRUE(processes.started.empty());
    EXPECT_FALSE(app.sharedRecord);
    EXPECT_EQ(app.onFinished, nullptr);
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
