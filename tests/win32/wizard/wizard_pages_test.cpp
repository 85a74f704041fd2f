// The four real pages inside the running wizard, as the user meets them: the
// fonts their heading and text blocks really get, and what Enter and Escape
// do with the focus inside each page. The wizard runs modally on the test's
// thread over the application object and the real platform (the viewer
// control registered in the prefix); a second thread acts as the user and
// only records what it sees, for the test's thread to check.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/wizard_driver.h"
#include "interface/batch_print_app.h"
#include "interface/win32_platform.h"
#include "interface/wizard_services.h"
#include "platform/fake/fake_processes.h"
#include "settings/resource_ids.h"
#include "ui/module_state.h"
#include "win32_test_support.h"
#include "wizard/win32/readonly_file_dialog.h"
#include "wizard/win32/wizard_run.h"

namespace {

struct FontSeen {
    LONG weight = 0;
    LONG height = 0;
    std::wstring face;
};

FontSeen FontOf(HWND window) {
    FontSeen seen;
    auto font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    LOGFONTW description{};
    if (font == nullptr || ::GetObjectW(font, sizeof(description), &description) == 0) return seen;
    seen.weight = description.lfWeight;
    seen.height = description.lfHeight;
    seen.face = description.lfFaceName;
    return seen;
}

// What the user saw on one page.
struct PageSeen {
    bool reached = false;
    FontSeen dialog, heading, text1, text2;
    // Escape with the focus in the page: the first message box's text, and
    // whether the page was still the one shown, with its window, after the
    // box was cancelled.
    std::wstring escapeBox;
    bool shownAfterEscape = false;
    // The page's own OK and Cancel commands (pages 0 and 1 only): whether
    // the page was still shown afterwards.
    bool shownAfterOwnCommands = false;
    // Enter with the focus in the page: the page shown afterwards (-1 none),
    // and whether the wizard closed.
    int pageAfterEnter = -1;
    bool closedAfterEnter = false;
};

// The control of each page that the keys are sent to: where the focus is
// when the user types there (the tree and the list on the list pages, the
// heading elsewhere).
constexpr std::array<int, 4> kKeyTargets = {IDC_HEADING, IDC_FOLDER_TREE, IDC_JOB_LIST,
                                            IDC_HEADING};

// A key as the platform queues it for the window with the focus.
void PressKey(HWND target, WPARAM key) {
    const UINT scan = ::MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    ::PostMessageW(target, WM_KEYDOWN, key, 1 | (static_cast<LPARAM>(scan) << 16));
    ::PostMessageW(target, WM_KEYUP, key,
                   1 | (static_cast<LPARAM>(scan) << 16) | (LPARAM(1) << 30) | (LPARAM(1) << 31));
}

class WizardPagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform_ = real_.platform();
        // Nothing of a print escapes the test.
        platform_.processes = &processes_;
        app_.emplace(platform_, reinterpret_cast<ModuleHandle>(::GetModuleHandleW(nullptr)));
        app_->InitInstance();
        ASSERT_NE(app_->resourceModule, 0u) << "the en-US resource module beside the test";

        // A saved job of one document, unchanged: Escape asks only whether
        // to leave, and finishing asks nothing.
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"sbp-wizard-pages";
        ::CreateDirectoryW(folder_.c_str(), nullptr);
        document_ = folder_ + L"\\Tower.sheaf";
        ::CloseHandle(::CreateFileW(document_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        CBatchPrintProp entry;
        SetString(entry.fileName, L"Tower.sheaf");
        SetString(entry.folder, folder_.c_str());
        app_->jobEntries.Append(entry);
        app_->jobFilePath = folder_ + L"\\week.bpj";
        ASSERT_TRUE(app_->SaveJobFile(app_->jobFilePath, false));
    }
    void TearDown() override {
        app_.reset();
        for (const std::wstring& file : {document_, folder_ + L"\\week.bpj"})
            ::DeleteFileW(file.c_str());
        ::RemoveDirectoryW(folder_.c_str());
    }

    // Runs the wizard with the user of drive; returns the frame's result.
    template <typename User>
    int RunWizard(User drive) {
        CJobFileDialogs dialogs(*app_, *platform_.messageBoxes);
        CWizardServices services(*app_, dialogs);
        const WizardFrameContext context = services.Context();
        const PrinterSettingsContext printerSettings = services.PrinterSettings();
        e2e::WizardDriver driver(::GetCurrentProcessId());
        std::thread user([&] {
            if (driver.WaitForWizard() == nullptr) return;
            drive(driver);
            if (!driver.WaitForWizardClosed()) driver.CloseEverything();
        });
        int result = 0;
        {
            CResourceHandleScope module(reinterpret_cast<HINSTANCE>(app_->CurrentResourceModule()));
            result = RunBatchPrintWizard(context, app_->defaultProps.common, printerSettings,
                                         reinterpret_cast<WindowHandle>(nullptr));
        }
        user.join();
        return result;
    }

    Win32Platform real_;
    FakeProcesses processes_;
    Platform platform_;
    std::optional<CSheafBatchPrintApp> app_;
    std::wstring folder_;
    std::wstring document_;
};

TEST_F(WizardPagesTest, EveryPageHasItsFontsAndEnterGoesOnWhileEscapeAsksToLeave) {
    std::array<PageSeen, 4> pages;
    const int result = RunWizard([&](e2e::WizardDriver& driver) {
        for (int index = 0; index < 4; ++index) {
            PageSeen& seen = pages[static_cast<std::size_t>(index)];
            if (!driver.WaitForPage(index)) return;
            seen.reached = true;
            HWND page = driver.Page(index);
            seen.dialog = FontOf(page);
            seen.heading = FontOf(::GetDlgItem(page, IDC_HEADING));
            seen.text1 = FontOf(::GetDlgItem(page, IDC_TEXT1));
            seen.text2 = FontOf(::GetDlgItem(page, IDC_TEXT2));
            HWND target = ::GetDlgItem(page, kKeyTargets[static_cast<std::size_t>(index)]);

            PressKey(target, VK_ESCAPE);
            const e2e::Box box = driver.WaitForBox();
            seen.escapeBox = box.text;
            if (!driver.Answer(box, IDCANCEL)) return;
            seen.shownAfterEscape = ::IsWindow(page) && driver.CurrentPage() == index;

            if (index <= 1) {
                ::SendMessageW(page, WM_COMMAND, IDOK, 0);
                ::SendMessageW(page, WM_COMMAND, IDCANCEL, 0);
                seen.shownAfterOwnCommands = ::IsWindow(page) && driver.CurrentPage() == index;
            }

            PressKey(target, VK_RETURN);
            if (index < 3) {
                if (driver.WaitForPage(index + 1)) seen.pageAfterEnter = index + 1;
            } else {
                seen.closedAfterEnter = driver.WaitForWizardClosed();
            }
        }
    });

    const std::wstring leave = app_->ResourceString(IDS_CANCEL_WIZARD);
    ASSERT_FALSE(leave.empty());
    for (int index = 0; index < 4; ++index) {
        const PageSeen& seen = pages[static_cast<std::size_t>(index)];
        SCOPED_TRACE("page " + std::to_string(index));
        ASSERT_TRUE(seen.reached);
        ASSERT_FALSE(seen.dialog.face.empty()) << "the template sets a dialog font";
        // The start page's heading is the larger one; every other heading
        // and every text block has the same height.
        EXPECT_EQ(seen.heading.weight, 700);
        EXPECT_EQ(seen.heading.height, index == 0 ? 20 : 14);
        EXPECT_EQ(seen.heading.face, seen.dialog.face);
        for (const FontSeen& text : {seen.text1, seen.text2}) {
            EXPECT_EQ(text.weight, 400);
            EXPECT_EQ(text.height, 14);
            EXPECT_EQ(text.face, seen.dialog.face);
        }

        EXPECT_EQ(seen.escapeBox, leave) << "Escape is the frame's Cancel";
        EXPECT_TRUE(seen.shownAfterEscape) << "cancelling the question keeps the page";
        if (index <= 1) {
            EXPECT_TRUE(seen.shownAfterOwnCommands) << "the page ignores both";
        }
        if (index < 3) {
            EXPECT_EQ(seen.pageAfterEnter, index + 1) << "Enter is the frame's Next";
        } else {
            EXPECT_TRUE(seen.closedAfterEnter) << "Enter on the last page finishes";
        }
    }
    EXPECT_EQ(result, IDOK);
}

}  // namespace
