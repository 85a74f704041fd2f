// Moving between the pages, the buttons each page shows, the OK text, the
// log check box and the wizard messages of the pages.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "model/record_errors.h"
#include "native/wizard/wizard_frame_fixture.h"

namespace wizard_test {
namespace {

// The row of the button table: Back, Open, Settings, Save, Open log.
struct ButtonRow {
    // Rows are written as bare values in this order, so {true, false, true, false, false} shows
    // Back and Settings. Moving a field would change what every row below means without a compile
    // error.
    bool back, open, settings, save, openLog;
};

// OK and Cancel are not part of the row because they must be visible whatever the page. A failure
// is reported at a line in this helper, not in the calling test, so the labels say which button
// was wrong.
void ExpectRow(const FakeWizardFrameView& view, const ButtonRow& row) {
    EXPECT_EQ(view.Visible(IDC_BACK), row.back) << "Back";
    EXPECT_EQ(view.Visible(IDC_OPEN_JOB), row.open) << "Open";
    EXPECT_EQ(view.Visible(IDC_EDIT_PRINT_SETTINGS), row.settings) << "Settings";
    EXPECT_EQ(view.Visible(IDC_SAVE_JOB), row.save) << "Save";
    EXPECT_EQ(view.Visible(IDC_OPEN_LOG), row.openLog) << "Open log";
    EXPECT_TRUE(view.Visible(button::kOk));
    EXPECT_TRUE(view.Visible(button::kCancel));
}

// The index goes straight to UpdateButtons and may lie outside the four pages.
struct RowCase {
    int index;
    ButtonRow row;
};

// GoogleTest finds this overload through the namespace of its argument and uses it to print the
// parameter of a failing case. Without it the struct would be printed as raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) { *os << "page " << c.index; }

class ButtonTableTest : public WizardFrameTest, public ::testing::WithParamInterface<RowCase> {};

// The frame is never started here, so no page has been shown. The row therefore has to follow from
// the index passed in and not from the current page.
TEST_P(ButtonTableTest, UpdateButtonsShowsTheRowOfThePage) {
    // Start from every button shown, so that each hide shows too.
    for (int id : {IDC_BACK, IDC_OPEN_JOB, IDC_EDIT_PRINT_SETTINGS, IDC_SAVE_JOB, IDC_OPEN_LOG})
        view.buttons.SetVisible(id, true);
    rules.UpdateButtons(GetParam().index);
    ExpectRow(view, GetParam().row);
}

// The fixture adds four pages, so 0 to 3 are real indexes. 4 and -1 belong to no page, and for
// them Back is the one row button left visible.
INSTANTIATE_TEST_SUITE_P(Pages, ButtonTableTest,
                         ::testing::Values(RowCase{0, {false, false, false, false, false}},
                                           RowCase{1, {true, true, false, false, false}},
                                           RowCase{2, {true, false, true, false, false}},
                                           RowCase{3, {true, false, false, true, true}},
                                           RowCase{4, {true, false, false, false, false}},
                                           RowCase{-1, {true, false, false, false, false}}));

// A walk through the wizard with Next (N) and Back (B), and what it shows.
struct WalkCase {
    // Becomes part of the test's name, so it must be unique in the list and made of letters and
    // digits.
    const char* name;
    // An empty string means the frame is started and nothing is pressed.
    const char* steps;
    int page;
    ButtonRow row;
    const wchar_t* okText;
    // Counts how often the OK text was set, not how often a page changed. A walk that stays off
    // the last page must leave it at 0.
    int okTextChanges;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class WalkTest : public WizardFrameTest, public ::testing::WithParamInterface<WalkCase> {};

// The steps are played through the same commands the buttons trigger, and the state is checked
// once at the end of the walk.
TEST_P(WalkTest, NextAndBackMoveOnePageAndSetTheOkText) {
    const WalkCase& c = GetParam();
    rules.OnInitDialog();
    for (const char* step = c.steps; *step != '\0'; ++step) {
        if (*step == 'N') rules.OnOK();
        if (*step == 'B') rules.OnBack();
    }
    EXPECT_EQ(rules.currentPage(), c.page);
    // Comparing the whole set also catches a page that was left visible after the frame moved on.
    EXPECT_EQ(view.shownPages, std::set<int>{c.page}) << "exactly the current page is shown";
    ExpectRow(view, c.row);
    EXPECT_EQ(view.Text(button::kOk), c.okText);
    EXPECT_EQ(view.buttons.buttons[button::kOk].textChanges, c.okTextChanges);
    // No walk presses Next while on the last page, so the dialog must not have ended.
    EXPECT_TRUE(view.endResults.empty());
    EXPECT_EQ(jobFile.compares, 0) << "only OK on the last page decides";
}

constexpr ButtonRow kRow0{false, false, false, false, false};
constexpr ButtonRow kRow1{true, true, false, false, false};
constexpr ButtonRow kRow2{true, false, true, false, false};
constexpr ButtonRow kRow3{true, false, false, true, true};

// In NNNBN the third N sets Print, B sets Next > again and the last N sets Print once more, which
// makes 3 changes. NNNBB stays at 2, because the second Back goes from page 2 to page 1 and leaves
// the text alone.
INSTANTIATE_TEST_SUITE_P(Walks, WalkTest,
                         ::testing::Values(
                             // Before any page change the buttons are as template 1005 made them.
                             WalkCase{"Start", "", 0, kRow0, L"Next >", 0},
                             WalkCase{"ToSelection", "N", 1, kRow1, L"Next >", 0},
                             WalkCase{"ToSettings", "NN", 2, kRow2, L"Next >", 0},
                             WalkCase{"ToLastPage", "NNN", 3, kRow3, L"Print", 1},
                             WalkCase{"BackFromLastPage", "NNNB", 2, kRow2, L"Next >", 2},
                             WalkCase{"BackOnSettingsKeepsTheText", "NNB", 1, kRow1, L"Next >", 0},
                             WalkCase{"BackTwiceFromLastPage", "NNNBB", 1, kRow1, L"Next >", 2},
                             WalkCase{"NextAgainAfterBack", "NNNBN", 3, kRow3, L"Print", 3},
                             WalkCase{"BackToStart", "NB", 0, kRow0, L"Next >", 0},
                             // Back is hidden on the start page: its command does nothing.
                             WalkCase{"BackOnStartIsIgnored", "B", 0, kRow0, L"Next >", 0}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                             return info.param.name;
                         });

TEST_F(WizardFrameTest, BackFromTheLastPageSetsTheTextBeforeSwitching) {
    StartAt(3);
    // Drops the events of the walk to the last page, so that the exact comparison below sees those
    // of Back alone.
    view.events.clear();
    rules.OnBack();
    const std::vector<std::string> expected = {"text 1", "validate 3", "hide 3", "show 2"};
    EXPECT_EQ(view.events, expected);
}

// A refusal must stop both Next and Back and leave page, visibility and buttons as they were. Once
// the page agrees again the same command works, so a refused move leaves nothing behind that
// blocks the next one.
TEST_F(WizardFrameTest, APageThatRefusesToBeLeftStaysShown) {
    StartAt(1);
    view.refuseToLeave.insert(1);
    rules.OnOK();
    EXPECT_EQ(rules.currentPage(), 1);
    EXPECT_EQ(view.shownPages, std::set<int>{1});
    ExpectRow(view, kRow1);
    rules.OnBack();
    EXPECT_EQ(rules.currentPage(), 1);

    view.refuseToLeave.clear();
    rules.OnOK();
    EXPECT_EQ(rules.currentPage(), 2);
}

TEST_F(WizardFrameTest, AnIndexOutsideThePagesChangesNothing) {
    StartAt(1);
    view.events.clear();
    // With four pages, 4 is the first index past the end. The exception has to come before the
    // view is touched, which the empty event list shows.
    EXPECT_THROW(rules.SetActivePage(4), CInvalidArgumentError);
    EXPECT_THROW(rules.SetActivePage(-1), CInvalidArgumentError);
    EXPECT_EQ(rules.currentPage(), 1);
    EXPECT_TRUE(view.events.empty());
    EXPECT_THROW(rules.PageTemplateId(4), CInvalidArgumentError);
    // An index is the position in the order of the AddPage calls, so 2 is the page the fixture
    // added third.
    EXPECT_EQ(rules.PageTemplateId(2), static_cast<unsigned>(IDD_PRINTER_SETTINGS_PAGE));
}

TEST_F(WizardFrameTest, TheSelectionPageHearsOfMissingDocumentsWhenShown) {
    rules.OnInitDialog();
    // Set after the start, so the message can come only from the move to page 1.
    job.missingFilesPending = true;
    rules.OnOK();
    EXPECT_EQ(view.MessagesTo(1, UM_SHOW_MISSING_FILES), 1);
    EXPECT_FALSE(view.pageMessages.back().posted) << "sent, not posted";
    EXPECT_EQ(view.events.back(), "send 1129 to 1") << "after the page is shown";

    // Leaves the selection page and returns to it, so that it is shown a second time. Telling the
    // page does not clear the pending flag, which is why the count rises to 2.
    rules.OnOK();
    rules.OnBack();
    EXPECT_EQ(view.MessagesTo(1, UM_SHOW_MISSING_FILES), 2) << "still pending: told again";
    // With the flag cleared, the same round trip must leave the count at 2.
    job.missingFilesPending = false;
    rules.OnOK();
    rules.OnBack();
    EXPECT_EQ(view.MessagesTo(1, UM_SHOW_MISSING_FILES), 2);
    EXPECT_EQ(view.MessagesTo(0, UM_SHOW_MISSING_FILES) + view.MessagesTo(2, UM_SHOW_MISSING_FILES),
              0);
}

TEST_F(WizardFrameTest, AFrameWithoutPagesStartsWithoutShowingOne) {
    // A second set of rules over the same job and view, with no AddPage call. The fixture's own
    // rules are not started in this test, so a page shown in the view could come only from this
    // one.
    CWizardFrameRules empty(
        WizardFrameContext{JobLocationsContext{job, strings, caption, productName, resourcePath,
                                               version, platform, jobFile, dialogs},
                           jobFile, openLogWhenDone},
        view);
    empty.OnInitDialog();
    EXPECT_EQ(empty.currentPage(), -1);
    EXPECT_TRUE(view.shownPages.empty());
    // The log choice is reset on start even when there is no page to show.
    EXPECT_FALSE(openLogWhenDone);
}

// ---- The log check box

TEST_F(WizardFrameTest, TheLogChoiceStartsOffWithTheBoxAndEachClickToggles) {
    // The fixture starts with true, so that the reset by the frame's start can be seen.
    ASSERT_TRUE(openLogWhenDone);
    StartAt(3);
    EXPECT_FALSE(openLogWhenDone);
    EXPECT_FALSE(view.buttons.buttons[IDC_OPEN_LOG].checked);
    rules.OnOpenLog();
    EXPECT_TRUE(openLogWhenDone);
    rules.OnOpenLog();
    EXPECT_FALSE(openLogWhenDone);
}

TEST_F(WizardFrameTest, AClickOnTheLogBoxTogglesEvenWhileAQuestionIsOpen) {
    // The box toggles itself whatever the frame does, so the choice follows.
    StartAt(3);
    jobFile.compareResult = IJobFileOperations::kJobNotSaved;
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    // The hook runs inside Show, before the answer is returned, while OnOK is still on the stack.
    // StartAt left the choice off, so one toggle must end at true even though the question is then
    // cancelled.
    boxes.whileShown = [this] { rules.OnOpenLog(); };
    boxes.answers.push_back(mb::kAnswerCancel);
    rules.OnOK();
    EXPECT_TRUE(openLogWhenDone);
}

// ---- Wizard messages of the pages

struct MessageCase {
    const char* name;
    unsigned message;
    std::intptr_t lParam;
    // OnWizardMessage returns an optional. Comparing it with this value also fails if it is empty,
    // so each case proves that the frame handled the message.
    std::intptr_t reply;
    bool ok, back, open, settings;  // enabled afterwards, all enabled before
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class WizardMessageTest : public WizardFrameTest,
                          public ::testing::WithParamInterface<MessageCase> {};

TEST_P(WizardMessageTest, ChangesOnlyEnabledStates) {
    const MessageCase& c = GetParam();
    StartAt(1);
    // A copy, not a reference, because the message changes the same button states that are
    // compared with it afterwards.
    const auto before = view.buttons.buttons;
    EXPECT_EQ(rules.OnWizardMessage(c.message, 0, c.lParam), c.reply);
    EXPECT_EQ(view.Enabled(button::kOk), c.ok);
    EXPECT_EQ(view.Enabled(IDC_BACK), c.back);
    EXPECT_EQ(view.Enabled(IDC_OPEN_JOB), c.open);
    EXPECT_EQ(view.Enabled(IDC_EDIT_PRINT_SETTINGS), c.settings);
    for (const auto& [id, state] : before) {
        EXPECT_EQ(view.Visible(id), state.visible) << "visibility of " << id;
        EXPECT_EQ(view.Text(id), state.text);
    }
    EXPECT_EQ(rules.currentPage(), 1);
}

// The low 16 bits of 0x18000 are 0x8000, so Next is enabled, while those of 0x10000 and -65536 are
// zero, so it is disabled. The settings message tests the full value, and 0x10000 enables its
// button. Lock leaves the settings button alone.
INSTANTIATE_TEST_SUITE_P(
    Messages, WizardMessageTest,
    ::testing::Values(
        MessageCase{"EnableNextOn", UM_ENABLE_NEXT, 1, 0, true, true, true, true},
        MessageCase{"EnableNextOff", UM_ENABLE_NEXT, 0, 0, false, true, true, true},
        // Only the low 16 bits count.
        MessageCase{"EnableNextHighBitsOnly", UM_ENABLE_NEXT, 0x10000, 0, false, true, true, true},
        MessageCase{"EnableNextLowBitsBelowHigh", UM_ENABLE_NEXT, 0x18000, 0, true, true, true,
                    true},
        MessageCase{"EnableNextNegative", UM_ENABLE_NEXT, -65536, 0, false, true, true, true},
        MessageCase{"Lock", UM_LOCK_NAVIGATION, 0, 1, false, false, false, true},
        MessageCase{"Unlock", UM_UNLOCK_NAVIGATION, 0, 1, true, true, true, true},
        MessageCase{"SettingsOff", UM_ENABLE_SETTINGS_BUTTON, 0, 0, true, true, true, false},
        // The whole lParam counts here.
        MessageCase{"SettingsHighBits", UM_ENABLE_SETTINGS_BUTTON, 0x10000, 0, true, true, true,
                    true}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

// An empty optional means the frame did not handle the message. That is different from a reply of
// 0, which UM_ENABLE_NEXT gives.
TEST_F(WizardFrameTest, OtherMessagesAreNotTheFrames) {
    for (unsigned message :
         {UM_EDIT_PRINT_SETTINGS, UM_SHOW_MISSING_FILES, UM_JOB_LOADED, 1131u, 1124u, 1133u}) {
        EXPECT_FALSE(rules.OnWizardMessage(message, 0, 1).has_value()) << message;
    }
}

// Lock disables OK, Back and Open, but unlock gives back just the last two. A page that locks the
// frame must therefore also send UM_ENABLE_NEXT before the user can go on.
TEST_F(WizardFrameTest, UnlockLeavesOkDisabledUntilNextIsEnabledAgain) {
    StartAt(1);
    rules.OnWizardMessage(UM_LOCK_NAVIGATION, 0, 0);
    rules.OnWizardMessage(UM_UNLOCK_NAVIGATION, 0, 0);
    EXPECT_FALSE(view.Enabled(button::kOk));
    EXPECT_TRUE(view.Enabled(IDC_BACK));
    EXPECT_TRUE(view.Enabled(IDC_OPEN_JOB));
    rules.OnWizardMessage(UM_ENABLE_NEXT, 0, 1);
    EXPECT_TRUE(view.Enabled(button::kOk));
}

// The button is disabled while page 1 hides it. Moving to page 2 makes it visible but must not
// enable it, since changing pages sets visibility and not the enabled state.
TEST_F(WizardFrameTest, EnabledStatesPersistAcrossPageChanges) {
    StartAt(1);
    rules.OnWizardMessage(UM_ENABLE_SETTINGS_BUTTON, 0, 0);
    rules.OnOK();
    EXPECT_TRUE(view.Visible(IDC_EDIT_PRINT_SETTINGS));
    EXPECT_FALSE(view.Enabled(IDC_EDIT_PRINT_SETTINGS));
}

TEST_F(WizardFrameTest, CommandsOfDisabledButtonsDoNothing) {
    StartAt(1);
    rules.OnWizardMessage(UM_LOCK_NAVIGATION, 0, 0);
    // A valid choice is waiting, so an open command that got through would open the dialog and be
    // noticed.
    dialogs.openChoices.push_back({dialog::kOk, L"D:\\Jobs\\week.bpj", false});
    rules.OnOK();
    rules.OnBack();
    rules.OnOpenJob();
    EXPECT_EQ(rules.currentPage(), 1);
    EXPECT_TRUE(dialogs.openOwners.empty());
    EXPECT_EQ(jobFile.compares, 0);

    // Both messages are needed to reach page 2, because unlocking alone leaves OK disabled.
    rules.OnWizardMessage(UM_UNLOCK_NAVIGATION, 0, 0);
    rules.OnWizardMessage(UM_ENABLE_NEXT, 0, 1);
    rules.OnOK();
    rules.OnWizardMessage(UM_ENABLE_SETTINGS_BUTTON, 0, 0);
    // The button is visible on page 2 but disabled, so the command must not post anything to the
    // page.
    rules.OnEditPrintSettings();
    EXPECT_EQ(rules.currentPage(), 2);
    EXPECT_EQ(view.MessagesTo(2, UM_EDIT_PRINT_SETTINGS), 0);
}

// ---- Edit print settings

TEST_F(WizardFrameTest, EditPrintSettingsIsPostedToThePrinterSettingsPage) {
    StartAt(2);
    rules.OnEditPrintSettings();
    ASSERT_EQ(view.MessagesTo(2, UM_EDIT_PRINT_SETTINGS), 1);
    const auto& m = view.pageMessages.back();
    // Unlike the notice about missing documents, which is sent, this message is posted and
    // OnEditPrintSettings returns without waiting for the page.
    EXPECT_TRUE(m.posted);
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_EQ(m.lParam, 0);
}

TEST_F(WizardFrameTest, HiddenPageButtonsDoNothing) {
    // Posted clicks reach hidden buttons too; the start page shows none.
    StartAt(0);
    dialogs.openChoices.push_back({dialog::kOk, L"D:\\Jobs\\week.bpj", false});
    // With an entry in the job and a file to choose, open and save would have something to work on
    // if the hidden buttons let them through.
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    rules.OnEditPrintSettings();
    rules.OnOpenJob();
    rules.OnSave();
    EXPECT_TRUE(view.pageMessages.empty());
    EXPECT_TRUE(dialogs.openOwners.empty());
    EXPECT_TRUE(dialogs.saveRequests.empty());
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace wizard_test
