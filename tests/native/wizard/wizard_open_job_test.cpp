// Opening a job file from the file selection page (command 1118).
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "native/wizard/wizard_frame_fixture.h"

namespace wizard_test {
namespace {

// Drives the open command from the file selection page through its stages: the question about
// unsaved changes, the file dialog, the checks on the chosen path, the load, and the move to the
// printer settings page. Each test first scripts what the load returns and what the dialog gives,
// then calls OnOpenJob and looks at the job, the boxes and the view's events. Tests that need a
// job already open call OpenJob and then OnBack, since a successful open leaves the frame on page
// 2. The read-only state is checked throughout, because it must change together with the job's
// file.
constexpr wchar_t kWeek[] = L"D:\\Jobs\\week.bpj";
constexpr wchar_t kOther[] = L"D:\\Jobs\\other.bpj";

class OpenJobTest : public WizardFrameTest {
  protected:
    // StartAt asserts the page, and GoogleTest skips a test body after a fatal failure in SetUp,
    // so the tests can rely on starting at page 1.
    void SetUp() override { StartAt(1); }
    // The result is both what the load returns and how many entries it yields, so 2 gives p0 and
    // p1 while 0 and -1 give none. For a result of 0, emptiesJob decides whether the job is left
    // alone or replaced by an empty one.
    void ScriptLoad(const std::wstring& path, int result, bool emptiesJob = false,
                    const std::wstring& missingReport = L"") {
        ScriptedJobFile::Outcome o;
        o.result = result;
        o.emptiesJob = emptiesJob;
        o.missingReport = missingReport;
        for (int i = 0; i < result; ++i) o.names.push_back(L"C:\\Plans\\p" + std::to_wstring(i));
        // Outcomes are found by the exact spelling of the path. A path chosen in another case
        // needs its own outcome, and scripting a path again replaces the earlier one.
        jobFile.outcomes[path] = o;
    }
    void Choose(const std::wstring& path, bool readOnly) {
        dialogs.openChoices.push_back({dialog::kOk, path, readOnly});
    }
};

TEST_F(OpenJobTest, AJobWithEntriesIsLoadedAndThePrinterSettingsPageShown) {
    AddEntry(L"C:\\Plans", L"old.sheaf");
    ScriptLoad(kWeek, 2);
    Choose(kWeek, true);
    // Drops the events from starting the frame, so that the exact list below covers the open
    // command alone.
    view.events.clear();

    rules.OnOpenJob();

    ASSERT_EQ(dialogs.openOwners, std::vector<WindowHandle>{kFrame});
    ASSERT_EQ(jobFile.loads.size(), 1u);
    EXPECT_EQ(jobFile.loads[0].path, kWeek);
    // The scripted job file records both flags at the moment of the call. That is how the test can
    // see them set during the load and cleared afterwards.
    EXPECT_TRUE(jobFile.loads[0].checkFilesOnLoad) << "documents are checked while reading";
    EXPECT_FALSE(job.checkFilesOnLoad) << "and not afterwards";
    EXPECT_TRUE(jobFile.loads[0].loadReadOnly) << "the file is read as opened read-only";
    EXPECT_FALSE(job.loadReadOnly);
    // The two loaded entries replace old.sheaf, which would otherwise make three.
    EXPECT_EQ(job.jobEntries.Size(), 2u);
    EXPECT_TRUE(rules.readOnlyJob());
    EXPECT_TRUE(rules.locations().readOnlyJob()) << "the save dialog hears of it";

    // The selection page rebuilds its list before the frame moves on.
    const std::vector<std::string> expected = {"send 1130 to 1", "validate 1", "hide 1", "show 2"};
    EXPECT_EQ(view.events, expected);
    EXPECT_EQ(rules.currentPage(), 2);
    EXPECT_TRUE(view.Visible(IDC_EDIT_PRINT_SETTINGS));
    EXPECT_FALSE(view.Visible(IDC_OPEN_JOB));
    EXPECT_TRUE(view.Visible(IDC_BACK));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(OpenJobTest, MissingDocumentsAreReportedOnceAfterThePageChange) {
    ScriptLoad(kWeek, 2, false, L"Missing:\n      1. C:\\Plans\\gone.sheaf \n");
    Choose(kWeek, false);
    rules.OnOpenJob();

    ASSERT_EQ(boxes.shown.size(), std::size_t{1});
    EXPECT_EQ(boxes.shown[0].text, L"Missing:\n      1. C:\\Plans\\gone.sheaf \n");
    EXPECT_EQ(boxes.shown[0].flags, mb::kOk);
    EXPECT_EQ(boxes.shown[0].owner, kFrame);
    EXPECT_EQ(boxes.shown[0].caption, L"Batch Print");
    // The frame shows the report itself and clears the flag. If it stayed set, going back below
    // would make the selection page hear of the same documents again.
    EXPECT_FALSE(job.missingFilesPending);
    EXPECT_EQ(rules.currentPage(), 2);

    rules.OnBack();
    EXPECT_EQ(rules.currentPage(), 1);
    EXPECT_EQ(view.MessagesTo(1, UM_SHOW_MISSING_FILES), 0) << "the selection page is not told";
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(OpenJobTest, TheReportCannotBeShownTwiceFromWithinItsOwnBox) {
    ScriptLoad(kWeek, 1, false, L"Missing");
    Choose(kWeek, false);
    // While the report is open, the user goes back to the selection page.
    boxes.whileShown = [this] { rules.SetActivePage(page::kFileSelection); };
    rules.OnOpenJob();
    EXPECT_EQ(view.MessagesTo(1, UM_SHOW_MISSING_FILES), 0);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// What the open dialog gives, and whether anything is read.
struct RefusedCase {
    const char* name;
    int dialogResult;
    const wchar_t* path;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class OpenRefusedTest : public OpenJobTest, public ::testing::WithParamInterface<RefusedCase> {};

// The job open beforehand is read-only and the refused choice is not. A state taken over too
// early, before the file is accepted and read, would turn readOnlyJob to false.
TEST_P(OpenRefusedTest, NothingIsReadAndNothingChanges) {
    OpenJob(kWeek, true);
    rules.OnBack();
    ASSERT_EQ(rules.currentPage(), 1);
    ASSERT_TRUE(rules.readOnlyJob());
    // Clears what the first open left behind, so the empty checks below speak for the refused
    // choice alone.
    jobFile.loads.clear();
    view.events.clear();
    boxes.shown.clear();

    dialogs.openChoices.push_back({GetParam().dialogResult, GetParam().path, false});
    rules.OnOpenJob();

    EXPECT_TRUE(jobFile.loads.empty());
    EXPECT_TRUE(rules.readOnlyJob()) << "the box of a file not read changes nothing";
    EXPECT_EQ(rules.currentPage(), 1);
    EXPECT_TRUE(view.events.empty());
    EXPECT_TRUE(boxes.shown.empty()) << "without a message";
    EXPECT_EQ(job.jobFilePath, kWeek);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, OpenRefusedTest,
    ::testing::Values(RefusedCase{"Cancelled", dialog::kCancel, L""},
                      RefusedCase{"TextFile", dialog::kOk, L"D:\\Jobs\\week.txt"},
                      RefusedCase{"ExtensionFollowedByMore", dialog::kOk,
                                  L"D:\\Jobs\\week.bpj.txt"},
                      RefusedCase{"NoDot", dialog::kOk, L"D:\\Jobs\\weekbpj"},
                      RefusedCase{"TooShort", dialog::kOk, L"bpj"},
                      RefusedCase{"LongerExtension", dialog::kOk, L"D:\\Jobs\\week.bpjx"},
                      // The job's own file, unchanged: it is already the job.
                      RefusedCase{"SameFileOtherCase", dialog::kOk, L"d:\\jobs\\WEEK.BPJ"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(OpenJobTest, AnyCaseOfTheExtensionIsAJobFile) {
    for (const wchar_t* path : {L"D:\\Jobs\\a.BPJ", L"D:\\Jobs\\b.Bpj", L".bpj"}) {
        // A result of 0 that keeps the job leaves the frame on the selection page, so the next
        // round can open again without going back.
        ScriptLoad(path, 0);
        Choose(path, false);
        rules.OnOpenJob();
    }
    EXPECT_EQ(jobFile.loads.size(), 3u);
}

TEST_F(OpenJobTest, TheJobsOwnFileInAnyCaseOfItsAlphabetIsNotReadAgain) {
    struct Case {
        const char* what;
        const wchar_t* own;
        const wchar_t* chosen;
        bool sameFile;
    };
    // The first three pairs differ in case alone, accented letters included. The last must stay
    // two files: the Unicode upper case of dotless i is a plain I, so comparing upper-cased names
    // would wrongly match Liste and leave the chosen file unread.
    const Case cases[] = {
        {"umlauts", L"D:\\Pl\u00E4ne\\\u00C4rger.bpj", L"d:\\PL\u00C4NE\\\u00E4rger.BPJ", true},
        {"Greek", L"D:\\\u0388\u03C1\u03B3\u03B1\\\u03A3\u03C7\u03AD\u03B4\u03B9\u03BF.bpj",
         L"D:\\\u0388\u03A1\u0393\u0391\\\u03C3\u03C7\u0388\u0394\u0399\u039F.bpj", true},
        {"Cyrillic", L"D:\\\u041F\u043B\u0430\u043D.bpj", L"D:\\\u043F\u041B\u0410\u041D.bpj",
         true},
        {"dotless i", L"D:\\Jobs\\Liste.bpj", L"D:\\Jobs\\l\u0131ste.bpj", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenJob(c.own, false);
        rules.OnBack();
        ASSERT_EQ(rules.currentPage(), 1);
        jobFile.loads.clear();

        // Scripted even for the pairs that should match, so that a wrong read would succeed and
        // show up in both the load count and the job's path.
        ScriptLoad(c.chosen, 1);
        Choose(c.chosen, false);
        rules.OnOpenJob();
        EXPECT_EQ(jobFile.loads.size(), c.sameFile ? 0u : 1u);
        // When the file is the same, the job keeps the spelling it was opened with.
        EXPECT_EQ(job.jobFilePath, c.sameFile ? c.own : c.chosen);
        // A load moves the frame to the printer settings page, while an ignored choice leaves it
        // on the selection page, where a further Back would go to the start page.
        if (!c.sameFile) rules.OnBack();
    }
}

TEST_F(OpenJobTest, AJobThatCannotBeReadKeepsTheJobAndItsReadOnlyState) {
    OpenJob(kWeek, true);
    rules.OnBack();
    boxes.shown.clear();
    // other.bpj is scripted as unreadable (0 without emptying the job).
    ScriptLoad(kOther, 0);
    Choose(kOther, false);

    rules.OnOpenJob();

    ASSERT_EQ(boxes.shown.size(), std::size_t{1});
    EXPECT_EQ(boxes.shown[0].text, L"Not a job file.");
    EXPECT_EQ(boxes.shown[0].flags, mb::kOk);
    // The second file was chosen without read-only. As it was not read, its box must not replace
    // the state that belongs to week.bpj.
    EXPECT_TRUE(rules.readOnlyJob());
    EXPECT_EQ(job.jobFilePath, kWeek);
    EXPECT_EQ(job.jobEntries.Size(), 1u);
    EXPECT_EQ(rules.currentPage(), 1);
    EXPECT_FALSE(job.checkFilesOnLoad);
    EXPECT_EQ(view.MessagesTo(1, UM_JOB_LOADED), 1) << "only for the first open";
}

// The load returns 0 just as for an unreadable file, and the same message is shown. The difference
// lies in the job, which now has no entries and a new path, so list and read-only state must
// follow it.
TEST_F(OpenJobTest, AnXmlFileWithoutEntriesBecomesTheJobsFileWithItsBox) {
    OpenJob(kWeek, true);
    rules.OnBack();
    boxes.shown.clear();
    ScriptLoad(kOther, 0, /*emptiesJob=*/true);
    Choose(kOther, false);

    // The first open has already sent this message once, so the check below compares with the
    // count before the second.
    const int loadedBefore = view.MessagesTo(1, UM_JOB_LOADED);
    rules.OnOpenJob();

    ASSERT_EQ(boxes.shown.size(), std::size_t{1});
    EXPECT_EQ(boxes.shown[0].text, L"Not a job file.");
    EXPECT_TRUE(job.jobEntries.Empty());
    EXPECT_EQ(view.MessagesTo(1, UM_JOB_LOADED), loadedBefore + 1)
        << "the page rebuilds its list from the emptied job";
    EXPECT_EQ(job.jobFilePath, kOther);
    EXPECT_FALSE(rules.readOnlyJob()) << "the job's file now is the one chosen";
    EXPECT_EQ(rules.currentPage(), 1);
}

// A result of -1 is kept apart from 0: the frame stays on its page without a message, and the
// ticked read-only box is not taken over.
TEST_F(OpenJobTest, WithoutXmlDocumentsNothingIsShown) {
    ScriptLoad(kWeek, -1);
    Choose(kWeek, true);
    rules.OnOpenJob();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(rules.readOnlyJob());
    EXPECT_EQ(rules.currentPage(), 1);
    EXPECT_FALSE(job.checkFilesOnLoad);
}

TEST_F(OpenJobTest, AFailingLoadStillClearsTheCheckAndFreesTheFrame) {
    // Indexing the map creates a default outcome for the path, which then throws before it touches
    // the job.
    jobFile.outcomes[kWeek].throws = true;
    Choose(kWeek, true);
    EXPECT_THROW(rules.OnOpenJob(), std::runtime_error);
    EXPECT_FALSE(job.checkFilesOnLoad);
    EXPECT_FALSE(rules.readOnlyJob());

    // The exception left OnOpenJob halfway. If it had also left the frame marked as busy, this
    // Next would be ignored.
    rules.OnOK();
    EXPECT_EQ(rules.currentPage(), 2) << "later commands are taken";
}

// ---- The question before opening, and reading the job's own file again

struct PromptCase {
    const char* name;
    int state;
    // 0 stands in the cases where no question is expected.
    int answer;
    bool opensDialog;
};

void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class OpenPromptTest : public OpenJobTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(OpenPromptTest, OnlyAStoppedQuestionOrAnUnreadableFileKeepsTheDialogClosed) {
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    // A changed job has a file to differ from, whereas a new one has no path yet. ChangedYes also
    // needs the path to save to, and its folder exists in the fake file system.
    if (GetParam().state == IJobFileOperations::kJobChanged) job.jobFilePath = kWeek;
    jobFile.compareResult = GetParam().state;
    boxes.answers.push_back(GetParam().answer);
    rules.OnOpenJob();
    // No choice is queued for the dialog, so the number of recorded owners tells whether it was
    // opened at all.
    EXPECT_EQ(dialogs.openOwners.size(), GetParam().opensDialog ? 1u : 0u);
    EXPECT_TRUE(jobFile.loads.empty()) << "the scripted dialog is cancelled";
}

INSTANTIATE_TEST_SUITE_P(
    States, OpenPromptTest,
    ::testing::Values(
        PromptCase{"Unchanged", IJobFileOperations::kJobUnchanged, 0, true},
        PromptCase{"Unreadable", IJobFileOperations::kJobFileUnreadable, 0, false},
        PromptCase{"NewCancel", IJobFileOperations::kJobNotSaved, mb::kAnswerCancel, false},
        PromptCase{"NewNo", IJobFileOperations::kJobNotSaved, mb::kAnswerNo, true},
        PromptCase{"ChangedCancel", IJobFileOperations::kJobChanged, mb::kAnswerCancel, false},
        PromptCase{"ChangedNo", IJobFileOperations::kJobChanged, mb::kAnswerNo, true},
        PromptCase{"ChangedYes", IJobFileOperations::kJobChanged, mb::kAnswerYes, true}),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return info.param.name; });

TEST_F(OpenJobTest, TheJobsOwnFileIsReadAgainOnlyAfterDecliningToSave) {
    OpenJob(kWeek, false);
    rules.OnBack();
    ASSERT_EQ(jobFile.loads.size(), 1u);

    // Changed, and the changes saved: the file already is the job.
    jobFile.compareResult = IJobFileOperations::kJobChanged;
    boxes.answers.push_back(mb::kAnswerYes);
    Choose(L"d:\\jobs\\Week.bpj", true);
    rules.OnOpenJob();
    // Saving made file and job equal, so the choice counts as the job's own unchanged file. The
    // count stays at 1, and the ticked read-only box is ignored along with the choice.
    EXPECT_EQ(jobFile.loads.size(), 1u);
    EXPECT_EQ(jobFile.saves.size(), 1u) << "saved over its file";
    EXPECT_FALSE(rules.readOnlyJob());

    // Changed, and the changes given up: read again, which discards them.
    ScriptLoad(L"d:\\jobs\\Week.bpj", 1);
    boxes.answers.push_back(mb::kAnswerNo);
    Choose(L"d:\\jobs\\Week.bpj", true);
    rules.OnOpenJob();
    ASSERT_EQ(jobFile.loads.size(), 2u);
    EXPECT_EQ(jobFile.loads[1].path, L"d:\\jobs\\Week.bpj");
    EXPECT_TRUE(rules.readOnlyJob());
    EXPECT_EQ(rules.currentPage(), 2);
    // One message from the first open and one from reading again. The choice after saving sent
    // none.
    EXPECT_EQ(view.MessagesTo(1, UM_JOB_LOADED), 2);
}

// The job's own file, read again after the user declined to save, now holds
// no entries: the job is emptied, and the page must show that, or its rows
// of entries that are gone would be printed as an empty job.
TEST_F(OpenJobTest, ReadingTheJobsOwnFileAgainThatNowHoldsNoEntriesShowsTheEmptiedJob) {
    OpenJob(kWeek, false, 2);
    rules.OnBack();
    ASSERT_EQ(view.MessagesTo(1, UM_JOB_LOADED), 1);
    boxes.shown.clear();
    jobFile.compareResult = IJobFileOperations::kJobChanged;
    boxes.answers.push_back(mb::kAnswerNo);
    // Replaces the outcome with two entries that OpenJob scripted for the same path.
    ScriptLoad(kWeek, 0, /*emptiesJob=*/true);
    Choose(kWeek, false);

    rules.OnOpenJob();

    ASSERT_EQ(jobFile.loads.size(), 2u);
    EXPECT_TRUE(job.jobEntries.Empty());
    EXPECT_EQ(view.MessagesTo(1, UM_JOB_LOADED), 2) << "the page rebuilds its list";
    // The first box is the question about saving, and the second reports the file.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, L"Not a job file.");
    EXPECT_EQ(rules.currentPage(), 1);
}

TEST_F(OpenJobTest, ReadingTheJobsOwnFileAgainThatNowFailsKeepsTheReadOnlyState) {
    OpenJob(kWeek, true);
    rules.OnBack();
    jobFile.compareResult = IJobFileOperations::kJobChanged;
    boxes.answers.push_back(mb::kAnswerNo);
    ScriptLoad(kWeek, 0);
    Choose(kWeek, false);
    rules.OnOpenJob();
    // Shows that the file really was read again, so the state was kept after a failed load and not
    // because the choice was skipped.
    ASSERT_EQ(jobFile.loads.size(), 2u);
    EXPECT_TRUE(rules.readOnlyJob());
}

}  // namespace
}  // namespace wizard_test
