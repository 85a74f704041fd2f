// The wizard's dialog classes over real windows built from the en-US
// resource module, with the rules' other collaborators faked: the frame
// creates its pages in its page area in order and shows its icon, the wizard
// messages change enabled states only, and the text pages make their fonts,
// draw their banner and keep Enter and Escape as their rules say.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/fake/fake_job_file_dialogs.h"
#include "platform/fake/fake_platform.h"
#include "settings/printing_key.h"
#include "settings/resource_ids.h"
#include "ui/module_state.h"
#include "win32/english_resource_module.h"
#include "win32/module_strings.h"
#include "win32_test_support.h"
#include "wizard/win32/sheaf_main_dlg.h"
#include "wizard/win32/sheaf_page_dlg.h"
#include "wizard/win32/sheaf_save_print_dlg.h"
#include "wizard/win32/sheaf_startup_dlg.h"
#include "wizard/wizard_messages.h"

namespace {

using win32test::ModuleStrings;

// A job that was never saved and has no entries: nothing to compare or load.
class EmptyJobFile : public IJobFileOperations, public IJobFileLoader {
  public:
    bool SaveJobFile(const std::wstring&, bool) override { return false; }
    int CompareJobWithFile() override { return kJobUnchanged; }
    int LoadJobFile(const std::wstring&) override { return 0; }
};

// WM_GETFONT answers null when a control was never given a font. The structure then stays all
// zero, so weight and height read 0 and the face name is empty.
LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    auto handle = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    if (handle != nullptr) ::GetObjectW(handle, sizeof(font), &font);
    return font;
}

// The optional members let SetUp build each collaborator only after the resource module is known
// to be loaded, and in the order in which they need each other. Members are destroyed in reverse
// order of declaration, so the module declared first goes last and the pages outlive the frame
// that was given pointers to them.
class WizardDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here skips the test body but TearDown still runs; resetting an empty
        // optional does nothing, so that path is harmless.
        ASSERT_TRUE(english_.loaded());
        // Has to come before the frame is created, because the dialog templates are looked up in
        // the current resource module.
        resources_.emplace(english_.instance());
        strings_.emplace(english_.handle());
        platform_ = fakes_.platform();
        version_.emplace(fakes_.osVersion);
        locations_.emplace(JobLocationsContext{job_, *strings_, caption_, product_, resourcePath_,
                                               *version_, platform_, jobFile_, dialogs_});
        // The log choice is shared with the frame, not copied: the tests read the frame's changes
        // to it straight from this member.
        context_.emplace(WizardFrameContext{*locations_, jobFile_, openLogWhenDone_});
        frame_.emplace(*context_);
        // The order of these calls is the order of the wizard: start is page 0, file selection 1,
        // printer settings 2, save and print 3. Tests that go to a page count their OK commands
        // from this.
        frame_->AddPage(&start_, IDD_STARTUP_PAGE);
        frame_->AddPage(&selection_, IDD_SELECTION_PAGE);
        frame_->AddPage(&settings_, IDD_PRINTER_SETTINGS_PAGE);
        frame_->AddPage(&savePrint_, IDD_SAVE_PRINT_PAGE);
        // Created modeless and without an owner, so no modal loop runs; the tests send messages
        // themselves and pump the queue where something is posted.
        ASSERT_TRUE(frame_->Create(nullptr));
        window_ = frame_->GetSafeHwnd();
        // Shown as the modal run would show it.
        ::ShowWindow(window_, SW_SHOW);
    }
    void TearDown() override {
        // The frame goes while its pages and the resource scope are still there; only then is the
        // previous module state put back.
        frame_.reset();
        resources_.reset();
    }
    HWND Button(int id) const { return ::GetDlgItem(window_, id); }

    win32test::EnglishResourceModule english_;
    std::optional<CResourceHandleScope> resources_;
    std::optional<ModuleStrings> strings_;
    FakePlatform fakes_;
    Platform platform_;
    std::optional<CSystemVersion> version_;
    CJobState job_;
    std::wstring caption_ = L"Batch Print";
    std::wstring product_ = L"Vantrel Plansight";
    std::wstring resourcePath_;
    EmptyJobFile jobFile_;
    FakeJobFileDialogs dialogs_;
    // Starts as true so that the clearing done by the frame can be seen; with false the check in
    // the page order test would pass even if the frame did nothing.
    bool openLogWhenDone_ = true;
    std::optional<JobLocationsContext> locations_;
    std::optional<WizardFrameContext> context_;
    CSheafStartupDlg start_;
    CSheafPageDlg selection_{IDD_SELECTION_PAGE};
    CSheafPageDlg settings_{IDD_PRINTER_SETTINGS_PAGE};
    CSheafSavePrintDlg savePrint_;
    std::optional<CSheafMainDlg> frame_;
    HWND window_ = nullptr;
};

TEST_F(WizardDialogsTest, PagesCoverThePageAreaInOrderAndOnlyTheFirstShows) {
    RECT area{};
    ::GetWindowRect(::GetDlgItem(window_, IDC_PAGE_AREA), &area);
    // Must list the pages in the order of the AddPage calls in SetUp, since the index decides both
    // the visibility and the z-order expected.
    CDialog* pages[] = {&start_, &selection_, &settings_, &savePrint_};
    HWND previous = nullptr;
    for (int i = 0; i < 4; ++i) {
        HWND page = pages[i]->GetSafeHwnd();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(::GetParent(page), window_);
        // Each page window carries its template id as its child id, which is what lets GetDlgItem
        // on the frame find it.
        EXPECT_EQ(::GetDlgItem(window_, static_cast<int>(pages[i]->templateId())), page);
        RECT rect{};
        ::GetWindowRect(page, &rect);
        // Both rectangles are in screen coordinates, so they can be compared without mapping them
        // to the frame.
        EXPECT_TRUE(::EqualRect(&rect, &area)) << "page " << i;
        EXPECT_EQ(::IsWindowVisible(page) != FALSE, i == 0) << "page " << i;
        // A child window is created behind its siblings: pages created in
        // order follow each other in the z-order.
        if (previous != nullptr) {
            EXPECT_EQ(::GetWindow(previous, GW_HWNDNEXT), page) << "page " << i;
        }
        previous = page;
    }
    EXPECT_FALSE(openLogWhenDone_) << "the frame clears the log choice when it opens";
}

TEST_F(WizardDialogsTest, TheFrameShowsIcon860LargeAndSmallAndDragsIt) {
    auto big = reinterpret_cast<HICON>(::SendMessageW(window_, WM_GETICON, ICON_BIG, 0));
    auto small = reinterpret_cast<HICON>(::SendMessageW(window_, WM_GETICON, ICON_SMALL, 0));
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    // Measures an icon by the width of its bitmap. A monochrome icon has no colour bitmap, so the
    // mask is used; such a mask is double only in height, and the width still holds.
    auto sizeOf = [](HICON icon) {
        ICONINFO info{};
        ::GetIconInfo(icon, &info);
        BITMAP bitmap{};
        ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
        // GetIconInfo makes new bitmaps for the caller, who has to delete them; the icon itself
        // stays with the window.
        if (info.hbmColor) ::DeleteObject(info.hbmColor);
        if (info.hbmMask) ::DeleteObject(info.hbmMask);
        return bitmap.bmWidth;
    };
    EXPECT_EQ(sizeOf(big), ::GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(sizeOf(small), ::GetSystemMetrics(SM_CXSMICON));
    // The very same handle is expected, not just an icon of equal size.
    EXPECT_EQ(::SendMessageW(window_, WM_QUERYDRAGICON, 0, 0), reinterpret_cast<LRESULT>(big));
}

// What the frame's window receives, seen through a subclass.
std::vector<UINT> seenMessages;
// Kept at namespace scope because a window procedure is a plain function and can capture nothing
// from the test.
WNDPROC framesOwnProc = nullptr;
// Notes the message and passes it on to the procedure that was there before, so the frame behaves
// as it would without the recorder.
LRESULT CALLBACK Recording(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    seenMessages.push_back(message);
    return ::CallWindowProcW(framesOwnProc, window, message, wParam, lParam);
}

TEST_F(WizardDialogsTest, PaintingTheMinimizedFrameDrawsItsIconOnTheIconBackground) {
    framesOwnProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Recording)));
    // The list is cleared first, so each call judges one paint only. SendMessageW returns after
    // the paint has been handled, so whatever the handler sent to its own window is already
    // recorded.
    auto erasesIconBackground = [&] {
        seenMessages.clear();
        ::SendMessageW(window_, WM_PAINT, 0, 0);
        return std::find(seenMessages.begin(), seenMessages.end(), UINT(WM_ICONERASEBKGND)) !=
               seenMessages.end();
    };
    EXPECT_FALSE(erasesIconBackground()) << "shown normally, the dialog paints as usual";
    ::ShowWindow(window_, SW_MINIMIZE);
    // The second check means something only if the window really is minimized, so the test stops
    // here otherwise.
    ASSERT_TRUE(::IsIconic(window_));
    EXPECT_TRUE(erasesIconBackground());
    ::ShowWindow(window_, SW_RESTORE);
    ::SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(framesOwnProc));
}

std::vector<UINT> pageMessages;
WNDPROC pagesOwnProc = nullptr;
LRESULT CALLBACK RecordingPage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    pageMessages.push_back(message);
    return ::CallWindowProcW(pagesOwnProc, window, message, wParam, lParam);
}

TEST_F(WizardDialogsTest, TheSettingsButtonPostsTheEditRequestToThePrinterSettingsPage) {
    // Two OK commands lead from page 0 to page 2. They go to the frame itself, not through the
    // button, so they do not depend on the button being enabled.
    for (int page = 1; page <= 2; ++page) ::SendMessageW(window_, WM_COMMAND, IDOK, 0);
    HWND page = settings_.GetSafeHwnd();
    ASSERT_TRUE(::IsWindowVisible(page));
    ASSERT_TRUE(::IsWindowVisible(Button(IDC_EDIT_PRINT_SETTINGS)));
    pagesOwnProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingPage)));
    // Drops what arrived since the recorder was installed, so that the count covers the click
    // alone.
    pageMessages.clear();
    ::SendMessageW(Button(IDC_EDIT_PRINT_SETTINGS), BM_CLICK, 0, 0);
    auto seen = [] {
        return std::count(pageMessages.begin(), pageMessages.end(), UINT(UM_EDIT_PRINT_SETTINGS));
    };
    EXPECT_EQ(seen(), 0) << "posted, so the page handles it after the click";
    // No message loop runs in this test, so the posted request waits in the thread's queue until
    // it is drained here. PeekMessageW does not block, and the loop ends once the queue is empty.
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    // An exact count, so a request posted twice fails as well as one that is lost.
    EXPECT_EQ(seen(), 1);
    ::SetWindowLongPtrW(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pagesOwnProc));
}

TEST_F(WizardDialogsTest, TheLogBoxStartsUncheckedAndEachClickTogglesTheChoice) {
    // Three OK commands lead from page 0 to page 3, the save and print page.
    for (int page = 1; page <= 3; ++page) ::SendMessageW(window_, WM_COMMAND, IDOK, 0);
    HWND box = Button(IDC_OPEN_LOG);
    ASSERT_TRUE(::IsWindowVisible(box));
    EXPECT_EQ(::SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_FALSE(openLogWhenDone_);
    ::SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_EQ(::SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Box and choice are checked together after each click, so that they cannot drift apart:
    // unchecked and false, checked and true, then back.
    EXPECT_TRUE(openLogWhenDone_);
    ::SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_EQ(::SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_FALSE(openLogWhenDone_);
}

TEST_F(WizardDialogsTest, WizardMessagesChangeEnabledStatesOnly) {
    // IsWindowVisible also looks at the parents, so the frame has to be shown, as SetUp does; with
    // a hidden frame every entry would be false and the comparison at the end would prove nothing.
    auto visibility = [&] {
        std::vector<bool> shown;
        for (int id : {IDOK, IDCANCEL, IDC_BACK, IDC_OPEN_JOB, IDC_EDIT_PRINT_SETTINGS,
                       IDC_SAVE_JOB, IDC_OPEN_LOG})
            shown.push_back(::IsWindowVisible(Button(id)) != FALSE);
        return shown;
    };
    const std::vector<bool> before = visibility();
    auto enabled = [&](int id) { return ::IsWindowEnabled(Button(id)) != FALSE; };

    EXPECT_EQ(::SendMessageW(window_, UM_LOCK_NAVIGATION, 0, 0), 1);
    EXPECT_FALSE(enabled(IDOK));
    EXPECT_FALSE(enabled(IDC_BACK));
    EXPECT_FALSE(enabled(IDC_OPEN_JOB));
    // Locking leaves Cancel usable.
    EXPECT_TRUE(enabled(IDCANCEL));
    EXPECT_EQ(::SendMessageW(window_, UM_UNLOCK_NAVIGATION, 0, 0), 1);
    EXPECT_TRUE(enabled(IDC_BACK));
    EXPECT_TRUE(enabled(IDC_OPEN_JOB));
    EXPECT_FALSE(enabled(IDOK)) << "unlocking leaves OK as it was";
    // Only the low 16 bits of lParam count.
    EXPECT_EQ(::SendMessageW(window_, UM_ENABLE_NEXT, 0, 0x10000), 0);
    // 0x10000 is not zero as a whole, but its low 16 bits are. A handler that tested all of lParam
    // would have enabled OK here.
    EXPECT_FALSE(enabled(IDOK));
    EXPECT_EQ(::SendMessageW(window_, UM_ENABLE_NEXT, 0, 1), 0);
    EXPECT_TRUE(enabled(IDOK));
    EXPECT_EQ(::SendMessageW(window_, UM_ENABLE_SETTINGS_BUTTON, 0, 0), 0);
    EXPECT_FALSE(enabled(IDC_EDIT_PRINT_SETTINGS));
    EXPECT_EQ(::SendMessageW(window_, UM_ENABLE_SETTINGS_BUTTON, 0, 1), 0);
    EXPECT_TRUE(enabled(IDC_EDIT_PRINT_SETTINGS));
    EXPECT_EQ(visibility(), before);
}

TEST_F(WizardDialogsTest, TextPagesTakeTheirFontsFromTheDialogFontByTheTable) {
    struct Case {
        CSheafPageDlg* page;
        LONG headingWeight, headingHeight;
    };
    // Weight 700 is bold and 400 normal. A positive height is the height of the character cell,
    // and the start page alone has the larger heading, 20 against 14.
    for (const Case& c : {Case{&start_, 700, 20}, Case{&selection_, 700, 14},
                          Case{&settings_, 700, 14}, Case{&savePrint_, 700, 14}}) {
        HWND page = c.page->GetSafeHwnd();
        const LOGFONTW dialogFont = FontOf(page);
        const LOGFONTW heading = FontOf(::GetDlgItem(page, IDC_HEADING));
        EXPECT_EQ(heading.lfWeight, c.headingWeight);
        EXPECT_EQ(heading.lfHeight, c.headingHeight);
        // Only the face name is compared with the dialog font; weight and height are set by the
        // table.
        EXPECT_STREQ(heading.lfFaceName, dialogFont.lfFaceName);
        for (int id : {IDC_TEXT1, IDC_TEXT2}) {
            const LOGFONTW body = FontOf(::GetDlgItem(page, id));
            EXPECT_EQ(body.lfWeight, 400);
            EXPECT_EQ(body.lfHeight, 14);
            EXPECT_STREQ(body.lfFaceName, dialogFont.lfFaceName);
        }
    }
    // The frame keeps its dialog font.
    EXPECT_EQ(::SendMessageW(Button(IDOK), WM_GETFONT, 0, 0),
              ::SendMessageW(window_, WM_GETFONT, 0, 0));
}

// A start page built from a template without a font: its texts keep the one
// they have.
TEST_F(WizardDialogsTest, APageWithoutADialogFontKeepsTheFontsOfItsTexts) {
    // DLGTEMPLATE without DS_SETFONT, three static controls.
    std::vector<WORD> bytes;  // the allocator aligns it for the template
    auto put = [&](WORD w) { bytes.push_back(w); };
    // Every item of a dialog template has to begin on a DWORD boundary, that is at an even word.
    // The header here takes 12 words and each item 14, so items begin at words 12, 26 and 40 and
    // no padding is added; one more character in a text would make it necessary.
    auto align = [&] {
        if (bytes.size() % 2) put(0);
    };
    const DWORD style = WS_CHILD | DS_CONTROL;
    // A DWORD is stored low word first, hence the order of each pair.
    put(LOWORD(style)), put(HIWORD(style)), put(0), put(0);  // style, extended style
    put(3), put(0), put(0), put(200), put(100);              // items, x, y, cx, cy
    put(0), put(0), put(0);                                  // menu, class, title
    for (WORD id : {WORD(IDC_HEADING), WORD(IDC_TEXT1), WORD(IDC_TEXT2)}) {
        align();
        const DWORD itemStyle = WS_CHILD | WS_VISIBLE | SS_LEFT;
        put(LOWORD(itemStyle)), put(HIWORD(itemStyle)), put(0), put(0);
        put(0), put(static_cast<WORD>(id == IDC_HEADING ? 0 : 20)), put(100), put(10);
        put(id);
        // 0xFFFF says that the next word is the number of a predefined class and not the first
        // character of a class name.
        put(0xFFFF), put(0x0082);  // static
        put(L'T'), put(0);         // text
        put(0);                    // no creation data
    }
    CSheafStartupDlg page;
    ASSERT_TRUE(page.CreateIndirect(reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), window_));
    EXPECT_EQ(::SendMessageW(page.GetSafeHwnd(), WM_GETFONT, 0, 0), 0);
    for (int id : {IDC_HEADING, IDC_TEXT1, IDC_TEXT2})
        EXPECT_EQ(::SendMessageW(::GetDlgItem(page.GetSafeHwnd(), id), WM_GETFONT, 0, 0), 0)
            << "control " << id;
    // Without a dialog font to start from, the page makes no heading font at all.
    EXPECT_EQ(page.headingFont(), nullptr);
}

TEST_F(WizardDialogsTest, TheBannerIsWhiteOnTheStartPageAndLeavesTheSecondTextOfTheLastPage) {
    // Sends the page the message a static control sends its parent before painting, and returns
    // the brush the page answers with. The handle is only inspected, so the device context can be
    // released first.
    auto brushFor = [](CDialog& page, int id) {
        HWND window = page.GetSafeHwnd();
        HDC dc = ::GetDC(window);
        const LRESULT brush =
            ::SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(::GetDlgItem(window, id)));
        ::ReleaseDC(window, dc);
        return reinterpret_cast<HBRUSH>(brush);
    };
    // A null answer counts as not white, as does a handle that GetObjectW cannot describe.
    auto isWhite = [](HBRUSH brush) {
        LOGBRUSH description{};
        return brush != nullptr && ::GetObjectW(brush, sizeof(description), &description) != 0 &&
               description.lbStyle == BS_SOLID && description.lbColor == RGB(255, 255, 255);
    };
    struct Case {
        CDialog* page;
        int control;
        bool white;
    };
    for (const Case& c : {Case{&start_, IDC_HEADING, true}, Case{&start_, IDC_TEXT1, true},
                          Case{&start_, IDC_TEXT2, true}, Case{&savePrint_, IDC_HEADING, true},
                          Case{&savePrint_, IDC_TEXT1, true}, Case{&savePrint_, IDC_TEXT2, false},
                          Case{&selection_, IDC_TEXT2, true}, Case{&settings_, IDC_HEADING, true}})
        EXPECT_EQ(isWhite(brushFor(*c.page, c.control)), c.white)
            << "page " << c.page->templateId() << ", control " << c.control;
    // Equal handles show that the page does not create a new brush for each message.
    EXPECT_EQ(brushFor(start_, IDC_HEADING), brushFor(start_, IDC_TEXT1)) << "one brush, reused";
}

TEST_F(WizardDialogsTest, EnterAndEscapeDoNothingOnTheStartAndFileSelectionPagesOnly) {
    // IDOK and IDCANCEL are the commands the dialog keyboard handling makes of Enter and Escape,
    // so no key has to be simulated.
    for (WPARAM command : {WPARAM(IDOK), WPARAM(IDCANCEL)})
        ::SendMessageW(start_.GetSafeHwnd(), WM_COMMAND, command, 0);
    EXPECT_TRUE(::IsWindowVisible(start_.GetSafeHwnd()));
    for (WPARAM command : {WPARAM(IDOK), WPARAM(IDCANCEL)})
        ::SendMessageW(selection_.GetSafeHwnd(), WM_COMMAND, command, 0);
    // This page is not the current one and is hidden, so only its existence can be checked, not
    // its visibility as on the start page.
    EXPECT_TRUE(::IsWindow(selection_.GetSafeHwnd()));
    EXPECT_TRUE(::IsWindow(window_));
    // The save and print page keeps the framework's behaviour: a modeless
    // page ends.
    HWND last = savePrint_.GetSafeHwnd();
    ::SendMessageW(last, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(::IsWindow(last));
    EXPECT_TRUE(::IsWindow(window_));
}

}  // namespace
