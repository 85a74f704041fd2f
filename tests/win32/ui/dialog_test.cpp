// The dialog base over real windows built from the en-US resource module:
// what a handler's result becomes for the sender, how modal and modeless
// dialogs end, and that an exception raised by a handler ends the modal run
// and reaches the caller of DoModal instead of the window procedure's caller.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "settings/resource_ids.h"
#include "ui/dialog.h"
#include "ui/module_state.h"
#include "win32/english_resource_module.h"
#include "win32_test_support.h"

namespace {

// From the WM_APP range, which is left to applications, so no system or control message can be
// taken for it.
constexpr UINT kPoke = WM_APP + 7;

// A dialog whose handlers are given by the test.
class ScriptedDialog : public CDialog {
  public:
    using CDialog::CDialog;
    using CDialog::EndDialog;
    // Runs inside OnInitDialog, when the window already exists, so a test can post messages to it
    // or create child pages. Left empty, it does nothing.
    std::function<void(ScriptedDialog&)> onInit;
    // An empty optional stands for a message the test does not answer; a value is the result for
    // the sender.
    std::function<std::optional<LRESULT>(UINT, WPARAM, LPARAM)> onMessage;
    std::function<std::optional<LRESULT>(const NMHDR&)> onNotify;
    HBRUSH brush = nullptr;
    HICON dragIcon = nullptr;
    int okCalls = 0;
    int cancelCalls = 0;
    int ncDestroyCalls = 0;

  protected:
    bool OnInitDialog() override {
        if (onInit) onInit(*this);
        return true;
    }
    void OnOK() override {
        // Counted before the base class acts, since the base call ends the run or destroys the
        // window.
        ++okCalls;
        CDialog::OnOK();
    }
    void OnCancel() override {
        ++cancelCalls;
        CDialog::OnCancel();
    }
    std::optional<LRESULT> OnNotify(const NMHDR& header) override {
        // Calling an empty std::function throws, so a dialog without a callback answers with an
        // empty optional instead.
        return onNotify ? onNotify(header) : std::nullopt;
    }
    HBRUSH OnCtlColor(HDC, HWND, UINT) override { return brush; }
    HICON OnQueryDragIcon() override { return dragIcon; }
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        return onMessage ? onMessage(message, wParam, lParam) : std::nullopt;
    }
    // The dialogs live on the stack of the test, so this only counts and deletes nothing.
    void PostNcDestroy() override { ++ncDestroyCalls; }
};

// Provides just the resource module and the scope that selects it. Each test creates its own
// dialogs, because how they start and end is what is being tested.
class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(english_.loaded());
        scope_.emplace(english_.instance());
    }
    // Ends the scope while the module, a member destroyed later with the fixture, is still there.
    void TearDown() override { scope_.reset(); }
    win32test::EnglishResourceModule english_;
    std::optional<CResourceHandleScope> scope_;
};

TEST_F(DialogTest, HandlerResultsReachTheSenderByTheDialogProcedureRules) {
    ScriptedDialog dialog(IDD_WIZARD_FRAME);
    // A stock brush and a shared system icon: neither has to be freed.
    HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    HICON icon = ::LoadIconW(nullptr, IDI_APPLICATION);
    dialog.brush = white;
    dialog.dragIcon = icon;
    dialog.onNotify = [](const NMHDR& header) -> std::optional<LRESULT> {
        // Notification codes are unsigned while the usual ones are written as negative numbers,
        // hence the cast. Other codes get no answer.
        if (header.code == static_cast<UINT>(-12345)) return 4242;
        return std::nullopt;
    };
    // Tripling wParam gives 14 * 3 = 42, a result that cannot be mistaken for the TRUE with which
    // a dialog procedure reports a message as handled.
    dialog.onMessage = [](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == kPoke) return static_cast<LRESULT>(wParam * 3);
        return std::nullopt;
    };
    ASSERT_TRUE(dialog.Create(nullptr));
    HWND window = dialog.GetSafeHwnd();

    // A notification's result travels through DWLP_MSGRESULT.
    NMHDR header{};
    header.hwndFrom = window;
    header.code = static_cast<UINT>(-12345);
    EXPECT_EQ(::SendMessageW(window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header)), 4242);
    // This code gets no answer from the handler, so the sender must see 0 and not the 4242 left
    // from the call before.
    header.code = static_cast<UINT>(-54321);
    EXPECT_EQ(::SendMessageW(window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header)), 0);
    // A private message's result likewise.
    EXPECT_EQ(::SendMessageW(window, kPoke, 14, 0), 42);
    // Colour and drag-icon requests return their handle directly.
    HDC dc = ::GetDC(window);
    // For these messages Windows passes on the dialog procedure's own return value and does not
    // look at DWLP_MSGRESULT.
    EXPECT_EQ(::SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                             reinterpret_cast<LPARAM>(dialog.Item(IDCANCEL))),
              reinterpret_cast<LRESULT>(white));
    ::ReleaseDC(window, dc);
    EXPECT_EQ(::SendMessageW(window, WM_QUERYDRAGICON, 0, 0), reinterpret_cast<LRESULT>(icon));

    dialog.DestroyWindow();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    EXPECT_EQ(dialog.ncDestroyCalls, 1);
}

TEST_F(DialogTest, ModalRunsEndWithOkOrCancelAndModelessOnesDestroyTheirWindow) {
    // One command with the result DoModal should give and the handler calls it should cause.
    // BN_CLICKED is 0, so MAKEWPARAM(IDOK, BN_CLICKED) equals plain IDOK.
    struct Case {
        WPARAM command;
        INT_PTR result;
        int okCalls;
        int cancelCalls;
    };
    for (const Case& c : {Case{MAKEWPARAM(IDOK, BN_CLICKED), IDOK, 1, 0},
                          Case{MAKEWPARAM(IDCANCEL, BN_CLICKED), IDCANCEL, 0, 1}}) {
        ScriptedDialog modal(IDD_WIZARD_FRAME);
        // Posted and not sent, so the command waits in the queue until the dialog has finished
        // starting and the modal loop fetches it.
        modal.onInit = [&](ScriptedDialog& d) {
            ::PostMessageW(d.GetSafeHwnd(), WM_COMMAND, c.command, 0);
        };
        EXPECT_EQ(modal.DoModal(nullptr), c.result);
        EXPECT_EQ(modal.okCalls, c.okCalls);
        EXPECT_EQ(modal.cancelCalls, c.cancelCalls);
        EXPECT_EQ(modal.GetSafeHwnd(), nullptr);

        // The same command without a modal run: there is no result to return, so the window itself
        // has to go. It is sent directly, since no message loop runs here.
        ScriptedDialog modeless(IDD_WIZARD_FRAME);
        ASSERT_TRUE(modeless.Create(nullptr));
        HWND window = modeless.GetSafeHwnd();
        ::SendMessageW(window, WM_COMMAND, c.command, 0);
        EXPECT_FALSE(::IsWindow(window));
        EXPECT_EQ(modeless.okCalls, c.okCalls);
        EXPECT_EQ(modeless.cancelCalls, c.cancelCalls);
    }
}

TEST_F(DialogTest, TheCloseCommandAndEscapeReachOnCancel) {
    for (UINT message : {UINT(WM_CLOSE), UINT(WM_KEYDOWN)}) {
        ScriptedDialog modal(IDD_WIZARD_FRAME);
        // Both messages have to be posted. Escape becomes a cancel command only in the dialog's
        // message loop, which a key sent straight to the control's window procedure would bypass.
        modal.onInit = [&](ScriptedDialog& d) {
            if (message == WM_CLOSE)
                ::PostMessageW(d.GetSafeHwnd(), WM_CLOSE, 0, 0);
            else  // a key press on a control of the dialog, as the user makes it
                ::PostMessageW(d.Item(IDCANCEL), WM_KEYDOWN, VK_ESCAPE, 0);
        };
        EXPECT_EQ(modal.DoModal(nullptr), IDCANCEL);
        EXPECT_EQ(modal.cancelCalls, 1);
    }
}

// The page fails inside the frame's modal run. Both pokes wait in the queue of one thread and come
// out in the order posted: the page's throws first, and the frame's must then never be handled.
TEST_F(DialogTest, AnExceptionInAPageEndsTheModalRunAndReachesTheCaller) {
    ScriptedDialog frame(IDD_WIZARD_FRAME);
    ScriptedDialog page(IDD_STARTUP_PAGE);
    HWND frameWindow = nullptr;
    HWND pageWindow = nullptr;
    bool ranOn = false;
    frame.onInit = [&](ScriptedDialog& d) {
        frameWindow = d.GetSafeHwnd();
        // ASSERT_TRUE returns from the lambda alone, not from the test.
        ASSERT_TRUE(page.Create(frameWindow));
        pageWindow = page.GetSafeHwnd();
        ::PostMessageW(pageWindow, kPoke, 0, 0);
        // Should the run go on, this would end it with a result of its own.
        ::PostMessageW(frameWindow, kPoke, 0, 0);
    };
    frame.onMessage = [&](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == kPoke) {
            ranOn = true;
            // If the run went on, DoModal would return IDOK here instead of throwing, and ranOn
            // would show why.
            frame.EndDialog(IDOK);
        }
        return std::nullopt;
    };
    page.onMessage = [](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // A specific type, so that the check on DoModal also shows that the exception arrives as
        // the type that was thrown.
        if (message == kPoke) throw std::bad_alloc();
        return std::nullopt;
    };
    EXPECT_THROW(frame.DoModal(nullptr), std::bad_alloc);
    EXPECT_FALSE(ranOn) << "the run ended at the exception";
    EXPECT_FALSE(::IsWindow(frameWindow));
    EXPECT_FALSE(::IsWindow(pageWindow)) << "the page went with its frame";
    EXPECT_EQ(page.GetSafeHwnd(), nullptr);

    // The thread runs dialogs as before.
    ScriptedDialog next(IDD_WIZARD_FRAME);
    // A clean IDOK shows that nothing left over from the failed run ends or disturbs the next one.
    next.onInit = [](ScriptedDialog& d) { ::PostMessageW(d.GetSafeHwnd(), WM_COMMAND, IDOK, 0); };
    EXPECT_EQ(next.DoModal(nullptr), IDOK);
}

TEST_F(DialogTest, AnExceptionWhileTheDialogStartsEndsItBeforeItShows) {
    ScriptedDialog frame(IDD_WIZARD_FRAME);
    // Thrown before the modal loop handles any message, so this takes another way out than an
    // exception from a message handler.
    frame.onInit = [](ScriptedDialog&) { throw std::runtime_error("cannot start"); };
    EXPECT_THROW(frame.DoModal(nullptr), std::runtime_error);
    EXPECT_EQ(frame.GetSafeHwnd(), nullptr);
}

// With no DoModal active there is no caller to hand the exception to. SendMessageW returns
// normally, the failing dialog's window is gone, and the other dialog on the same thread stays.
TEST_F(DialogTest, AnExceptionInAModelessDialogOutsideAnyRunDestroysOnlyThatDialog) {
    ScriptedDialog failing(IDD_WIZARD_FRAME);
    ScriptedDialog other(IDD_WIZARD_FRAME);
    failing.onMessage = [](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == kPoke) throw std::bad_alloc();
        return std::nullopt;
    };
    ASSERT_TRUE(failing.Create(nullptr));
    ASSERT_TRUE(other.Create(nullptr));
    HWND window = failing.GetSafeHwnd();
    ::SendMessageW(window, kPoke, 0, 0);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(::IsWindow(other.GetSafeHwnd()));
}

TEST_F(DialogTest, ATemplateThatIsNotThereGivesNoWindow) {
    // An id without a template in the module. DoModal reports this as -1, which is neither IDOK
    // nor IDCANCEL, and Create reports it as false.
    ScriptedDialog missing(4711);
    EXPECT_EQ(missing.DoModal(nullptr), -1);
    EXPECT_FALSE(missing.Create(nullptr));
    EXPECT_EQ(missing.GetSafeHwnd(), nullptr);
}

}  // namespace
