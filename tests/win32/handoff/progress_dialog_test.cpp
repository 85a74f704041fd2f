// The progress dialog over a real window from the en-US resource module,
// driven by its own timer against a monitor on fakes: the bar and the status
// line follow the record, the end destroys the window and frees the dialog,
// and CloseAll takes every dialog still open.
#include "handoff/win32/sheaf_batch_print_prog_dlg.h"

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>

#include "../../native/handoff/progress_monitor_fixture.h"
#include "ui/module_state.h"
#include "win32/english_resource_module.h"
#include "win32/message_pump.h"
#include "win32_test_support.h"

namespace {

using namespace std::chrono_literals;

using win32test::PumpUntil;

// Told by its status control, not by its title or class. Returning TRUE keeps the enumeration
// going, so several open dialogs are found.
BOOL CALLBACK CollectProgressDialog(HWND window, LPARAM found) {
    if (::GetDlgItem(window, IDC_PROGRESS_STATUS) != nullptr)
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

// Hidden top-level windows are enumerated as well, so dialogs started invisible are counted. The
// call returns after the last window, which is why a pointer to the local vector is enough.
std::vector<HWND> ProgressDialogsOfThisThread() {
    std::vector<HWND> found;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectProgressDialog,
                        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Joins the monitor fixture's fakes to real windows. The scope makes the English module the source
// of dialog templates and texts, so it has to be in place before StartDialog is called.
class ProgressDialogTest : public monitortest::MonitorTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(english_.loaded());
        scope_.emplace(english_.instance());
    }
    // A test that stops at a failed assertion can leave dialogs open. They are closed first, while
    // their resource module is still in place, and only then is the scope ended.
    void TearDown() override {
        CSheafBatchPrintProgDlg::CloseAll();
        scope_.reset();
    }
    // A monitor as the hand-off makes it, on the fakes, given to a dialog.
    bool StartDialog(std::int32_t total, bool visible) {
        // The fixture's clock starts at the present and then stands still until a test moves it,
        // so elapsed time does not depend on how fast the test runs.
        now = std::chrono::steady_clock::now();
        Make(total, L"C:\\Jobs\\week plan.bpj", true, false);
        // The dialog takes over the monitor. A test may call this again, as Make provides a new
        // one for each dialog.
        return CSheafBatchPrintProgDlg::Start(std::move(monitor), visible);
    }

    win32test::EnglishResourceModule english_;
    std::optional<CResourceHandleScope> scope_;
};

TEST_F(ProgressDialogTest, TheTimerMovesTheBarAndTheEndFreesTheDialog) {
    // Counted before the monitor is made, as the base for the comparison at the end.
    const int handles = processes.OpenHandles();
    ASSERT_TRUE(StartDialog(2, true));
    std::vector<HWND> dialogs = ProgressDialogsOfThisThread();
    ASSERT_EQ(dialogs.size(), 1u);
    HWND dialog = dialogs[0];
    EXPECT_TRUE(::IsWindowVisible(dialog));
    EXPECT_EQ(::GetWindow(dialog, GW_OWNER), nullptr) << "no owner";
    EXPECT_EQ(win32test::WindowText(dialog), L"Printing C:\\Jobs\\week plan.bpj");
    HWND status = ::GetDlgItem(dialog, IDC_PROGRESS_STATUS);
    EXPECT_EQ(win32test::WindowText(status), L"Document 1 of 2");

    RECT rect{};
    ::GetWindowRect(dialog, &rect);
    // Both halves are rounded down separately. On a screen 1024 wide, a dialog 301 wide belongs at
    // 512 - 150 = 362, while halving the difference would give 361.
    const int x = ::GetSystemMetrics(SM_CXSCREEN) / 2 - (rect.right - rect.left) / 2;
    const int y = ::GetSystemMetrics(SM_CYSCREEN) / 2 - (rect.bottom - rect.top) / 2;
    EXPECT_EQ(rect.left, x) << "centred on the desktop";
    EXPECT_EQ(rect.top, y);

    HWND bar = ::FindWindowExW(dialog, nullptr, PROGRESS_CLASSW, nullptr);
    ASSERT_NE(bar, nullptr);
    // With FALSE the message returns the upper limit of the range, here the total of 2 documents.
    EXPECT_EQ(::SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 2);
    // The clock moves before the count is written, so the tick that first sees the count also sees
    // the 4 s the estimate is made from. No tick can come in between: timer messages are delivered
    // only while messages are pumped.
    now += 4s;
    WriteCount(1);
    EXPECT_TRUE(PumpUntil([&] { return ::SendMessageW(bar, PBM_GETPOS, 0, 0) == 1; }));
    EXPECT_EQ(win32test::WindowText(status), L"Document 2 of 2, 5 s left");

    WriteCount(2);
    // The end has two stages. Once the count reaches the total, the callback runs and the dialog
    // is hidden, but window, timer and job file stay until the printing process has ended.
    EXPECT_TRUE(PumpUntil([&] { return monitortest::callbackCalls == 1; })) << "the print ended";
    EXPECT_FALSE(::IsWindowVisible(dialog));
    EXPECT_TRUE(fileSystem.Exists(L"C:\\Jobs\\week plan.bpj"))
        << "the temporary job file waits for its instance";
    processes.EndProcess(process, 0);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(dialog); }))
        << "the timer runs on, and the instance gone, the window is destroyed";
    // The later ticks, up to the window's destruction, must not report the end a second time.
    EXPECT_EQ(monitortest::callbackCalls, 1);
    EXPECT_FALSE(fileSystem.Exists(L"C:\\Jobs\\week plan.bpj"));
    EXPECT_EQ(processes.OpenHandles(), handles + 1)
        << "the dialog and its monitor are freed: only the test's own handle is left";
}

TEST_F(ProgressDialogTest, AHiddenDialogStillEnds) {
    // With a total of 0 the end is reached without any count being written.
    ASSERT_TRUE(StartDialog(0, false));
    std::vector<HWND> dialogs = ProgressDialogsOfThisThread();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(::IsWindowVisible(dialogs[0]));
    EXPECT_TRUE(PumpUntil([&] { return monitortest::callbackCalls == 1; }));
    processes.EndProcess(process, 0);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(dialogs[0]); }));
    EXPECT_EQ(monitortest::callbackCalls, 1);
}

TEST_F(ProgressDialogTest, CloseAllTakesEveryOpenDialogWithoutACallback) {
    const int handles = processes.OpenHandles();
    ASSERT_TRUE(StartDialog(3, false));
    ASSERT_TRUE(StartDialog(3, true));
    EXPECT_EQ(ProgressDialogsOfThisThread().size(), 2u);
    CSheafBatchPrintProgDlg::CloseAll();
    EXPECT_TRUE(ProgressDialogsOfThisThread().empty());
    EXPECT_EQ(monitortest::callbackCalls, 0);
    EXPECT_EQ(processes.OpenHandles(), handles + 2) << "both monitors closed their handles";
    // A second call finds no dialog left and must simply return.
    CSheafBatchPrintProgDlg::CloseAll();
}

// A modal dialog of the module that runs while the print is watched (the
// wizard of a later call) and ends itself after a while.
class TimedModal : public CDialog {
  public:
    // Its modal loop hands out the messages of this thread, including the progress dialog's timer
    // ticks. An error in such a tick therefore arises inside DoModal.
    TimedModal() : CDialog(IDD_WIZARD_FRAME) {}

  protected:
    bool OnInitDialog() override {
        ::SetTimer(GetSafeHwnd(), kEnd, 1500, nullptr);
        return true;
    }
    // The timer is not stopped here; Windows removes it together with the window.
    void OnTimer(UINT_PTR id) override {
        if (id == kEnd) EndDialog(IDOK);
    }

  private:
    static constexpr UINT_PTR kEnd = 7;
};

TEST_F(ProgressDialogTest, AnErrorInATickTakesOnlyThisDialog) {
    const int handles = processes.OpenHandles();
    ASSERT_TRUE(StartDialog(2, true));
    std::vector<HWND> dialogs = ProgressDialogsOfThisThread();
    ASSERT_EQ(dialogs.size(), 1u);
    // Both the failing strings and the new count are set before the modal loop starts, so the
    // first tick inside it already meets them.
    strings.outOfMemory = true;
    WriteCount(1);
    TimedModal wizard;
    // Neither IDOK nor the -1 of a dialog that could not be made, so the result compared below
    // must come from DoModal.
    INT_PTR result = -2;
    EXPECT_NO_THROW(result = wizard.DoModal(nullptr));
    EXPECT_EQ(result, IDOK) << "the modal run meanwhile goes on to its own end";
    EXPECT_FALSE(::IsWindow(dialogs[0]));
    EXPECT_EQ(processes.OpenHandles(), handles + 1) << "the dialog and its monitor are freed";
    EXPECT_EQ(monitortest::callbackCalls, 0);
}

TEST_F(ProgressDialogTest, ATemplateThatCannotBeMadeStartsNothing) {
    // Replaces the scope from SetUp by one without a module, so the dialog template cannot be
    // found. TearDown ends this scope like the usual one.
    scope_.emplace(nullptr);
    EXPECT_FALSE(StartDialog(1, true));
    EXPECT_TRUE(ProgressDialogsOfThisThread().empty());
}

}  // namespace
