// OK on the last page (the finishing decision), Cancel with its two
// questions, and Save.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "native/wizard/wizard_frame_fixture.h"

namespace wizard_test {
namespace {

constexpr int kUnchanged = IJobFileOperations::kJobUnchanged;
constexpr int kNotSaved = IJobFileOperations::kJobNotSaved;
constexpr int kChanged = IJobFileOperations::kJobChanged;
constexpr int kUnreadable = IJobFileOperations::kJobFileUnreadable;
// The save question needs three answers: No goes on without saving to the job's own file, and
// Cancel gives up the command. The question whether to leave has only OK and Cancel.
constexpr std::uint32_t kQuestion = mb::kYesNoCancel | mb::kIconQuestion;

constexpr wchar_t kWeek[] = L"D:\\Jobs\\week.bpj";

struct FinishCase {
    // Also becomes the test's name through the generator at the end of the table, so it must be
    // unique and hold only letters, digits and underscores.
    const char* name;
    int state;
    bool readOnly;  // the job was opened with the read-only box checked
    // Queued for each row, even where no question comes: the unchanged row's 0 is never taken.
    int answer;
    int dialogResult;  // of a save dialog the answer opens
    // When false, writes fail for each path that a row can save to.
    bool writable;
    bool closes;
    std::size_t boxes;  // the question and a failure report
    // The job's path after OK. A failed or cancelled save must leave it as it was: empty for a new
    // job, week.bpj for an opened one.
    const wchar_t* jobFilePath;
    bool temporary;
    // Counts attempts, not successes: a row whose write fails still expects 1.
    std::size_t saves;
};

// GoogleTest finds this overload by the argument's type and prints the row's name instead of the
// raw bytes of the struct.
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

// Brings the wizard to page 3 in the row's state and queues the replies, so that the test body has
// only to press OK once and compare.
class FinishTest : public WizardFrameTest, public ::testing::WithParamInterface<FinishCase> {
  protected:
    // A never-saved job of one document, or the job opened from D:\Jobs.
    void PrepareLastPage(const FinishCase& c) {
        if (c.state == kNotSaved) {
            AddEntry(L"C:\\Plans", L"Tower.sheafx");
            StartAt(3);
        } else {
            // A job is opened on page 1, and OK there leads straight to page 3, which the
            // assertion below confirms.
            StartAt(1);
            OpenJob(kWeek, c.readOnly);
            ASSERT_EQ(rules.readOnlyJob(), c.readOnly);
            rules.OnOK();
            ASSERT_EQ(rules.currentPage(), 3);
        }
        // Drops what the way to page 3 recorded, so the counts in the test belong to the one OnOK
        // under test.
        boxes.shown.clear();
        jobFile.saves.clear();
        jobFile.compares = 0;
        view.events.clear();
        if (!c.writable) {
            // The targets are the job's own file, the path that the save dialog returns, and the
            // temporary file of the opened and of the new job.
            for (const wchar_t* path :
                 {kWeek, L"E:\\Out\\saved.bpj", L"C:\\Temp\\week.bpj", L"C:\\Temp\\Tower.bpj"})
                fakes.fileSystem.FailWritesTo(path);
        }
        // Set only now, so that opening the job and changing pages ran with the fixture's own
        // compare result.
        jobFile.compareResult = c.state;
        boxes.answers.push_back(c.answer);
        dialogs.saveChoices.push_back({c.dialogResult, L"E:\\Out\\saved.bpj"});
    }
};

TEST_P(FinishTest, TheAnswerDecidesWhetherTheWizardClosesWithOk) {
    const FinishCase& c = GetParam();
    PrepareLastPage(c);

    rules.OnOK();

    if (c.closes) {
        const std::vector<std::string> last = {"destroy pages", "end 1"};
        // Needed before end() - 2 below, which would be invalid with fewer than two events.
        ASSERT_GE(view.events.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(view.events.end() - 2, view.events.end()), last)
            << "pages first, then the end with OK";
        EXPECT_EQ(view.destroyCalls, 1);
        EXPECT_TRUE(rules.ended());
    } else {
        // Staying means that nothing was torn down: no end result, no destroyed pages, and page 3
        // still the only one shown.
        EXPECT_TRUE(view.endResults.empty());
        EXPECT_EQ(view.destroyCalls, 0);
        EXPECT_EQ(rules.currentPage(), 3);
        EXPECT_EQ(view.shownPages, std::set<int>{3});
    }
    ASSERT_EQ(boxes.shown.size(), std::size_t{c.boxes});
    EXPECT_EQ(job.jobFilePath, c.jobFilePath);
    EXPECT_EQ(job.jobFileIsTemporary, c.temporary);
    EXPECT_EQ(jobFile.saves.size(), c.saves);
    for (const auto& save : jobFile.saves) EXPECT_TRUE(save.showMissingReport);
    // One OK compares the job with its file once, whatever the answer and the outcome of the save.
    EXPECT_EQ(jobFile.compares, 1);

    // Only these two states ask whether to save. An unchanged job shows no box, so shown[0] would
    // not exist, and an unreadable file gets a report with other flags.
    if (c.state == kNotSaved || c.state == kChanged) {
        const auto& question = boxes.shown[0];
        EXPECT_EQ(question.owner, kFrame);
        EXPECT_EQ(question.caption, L"Batch Print");
        EXPECT_EQ(question.flags, kQuestion);
        EXPECT_EQ(question.text, c.state == kNotSaved
                                     ? L"Save the new job?"
                                     : L"The job D:\\Jobs\\week.bpj has changed. Save it?");
    }
    if (c.boxes == 2) {
        EXPECT_EQ(boxes.shown[1].flags, mb::kOk | mb::kIconExclamation);
        // Only the start is compared, because the report goes on with the file's path when a save
        // over the job's own file fails.
        EXPECT_EQ(boxes.shown[1].text.rfind(L"The job could not be saved.", 0), 0u);
    }
}

// No does not discard the job: it is written to a temporary file named after the job file or, for
// a new job, the first document, so Tower.sheafx gives C:\Temp\Tower.bpj. Cancelling the save
// dialog has two outcomes. A new job stays open, having no file to hand on, while a changed
// read-only job closes and keeps week.bpj. A failed write keeps the wizard open in each case, with
// the report as the second box.
INSTANTIATE_TEST_SUITE_P(
    States, FinishTest,
    ::testing::Values(FinishCase{"UnchangedClosesWithoutAQuestion", kUnchanged, false, 0,
                                 dialog::kOk, true, true, 0, kWeek, false, 0},
                      FinishCase{"UnreadableStays", kUnreadable, false, mb::kAnswerOk, dialog::kOk,
                                 true, false, 1, kWeek, false, 0},
                      FinishCase{"NewYesSavedThroughTheDialog", kNotSaved, false, mb::kAnswerYes,
                                 dialog::kOk, true, true, 1, L"E:\\Out\\saved.bpj", false, 1},
                      FinishCase{"NewYesDialogCancelledStays", kNotSaved, false, mb::kAnswerYes,
                                 dialog::kCancel, true, false, 1, L"", false, 0},
                      FinishCase{"NewYesSaveFailsStays", kNotSaved, false, mb::kAnswerYes,
                                 dialog::kOk, false, false, 2, L"", false, 1},
                      FinishCase{"NewNoWritesTheTemporaryFile", kNotSaved, false, mb::kAnswerNo,
                                 dialog::kOk, true, true, 1, L"C:\\Temp\\Tower.bpj", true, 1},
                      FinishCase{"NewNoTemporaryFileFailsStays", kNotSaved, false, mb::kAnswerNo,
                                 dialog::kOk, false, false, 2, L"", false, 1},
                      FinishCase{"NewCancelStays", kNotSaved, false, mb::kAnswerCancel, dialog::kOk,
                                 true, false, 1, L"", false, 0},
                      FinishCase{"ChangedYesSavesOverItsFile", kChanged, false, mb::kAnswerYes,
                                 dialog::kOk, true, true, 1, kWeek, false, 1},
                      FinishCase{"ChangedYesSaveFailsStays", kChanged, false, mb::kAnswerYes,
                                 dialog::kOk, false, false, 2, kWeek, false, 1},
                      FinishCase{"ChangedReadOnlyYesSavesElsewhere", kChanged, true, mb::kAnswerYes,
                                 dialog::kOk, true, true, 1, L"E:\\Out\\saved.bpj", false, 1},
                      // The file prints as last saved.
                      FinishCase{"ChangedReadOnlyYesDialogCancelledCloses", kChanged, true,
                                 mb::kAnswerYes, dialog::kCancel, true, true, 1, kWeek, false, 0},
                      FinishCase{"ChangedReadOnlyYesSaveFailsStays", kChanged, true, mb::kAnswerYes,
                                 dialog::kOk, false, false, 2, kWeek, false, 1},
                      FinishCase{"ChangedNoWritesTheTemporaryFile", kChanged, false, mb::kAnswerNo,
                                 dialog::kOk, true, true, 1, L"C:\\Temp\\week.bpj", true, 1},
                      FinishCase{"ChangedNoTemporaryFileFailsStays", kChanged, false, mb::kAnswerNo,
                                 dialog::kOk, false, false, 2, kWeek, false, 1},
                      FinishCase{"ChangedCancelStays", kChanged, false, mb::kAnswerCancel,
                                 dialog::kOk, true, false, 1, kWeek, false, 0},
                      FinishCase{"ChangedReadOnlyCancelStays", kChanged, true, mb::kAnswerCancel,
                                 dialog::kOk, true, false, 1, kWeek, false, 0}),
    [](const ::testing::TestParamInfo<FinishCase>& info) { return info.param.name; });

TEST_F(WizardFrameTest, ANewJobThatCannotBeNamedIsNotHandedOnWithoutAFile) {
    // A first entry without a name gives no name to save the job under.
    AddEntry(L"C:\\Plans", nullptr);
    // The named second entry does not help, since the job takes its name from the first one only.
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    StartAt(3);
    jobFile.compareResult = kNotSaved;
    // Both answers need a name, Yes for the save dialog and No for the temporary file. Each
    // therefore ends in the question and a failure report without a path, before a dialog opens or
    // a save is tried.
    for (int answer : {mb::kAnswerYes, mb::kAnswerNo}) {
        boxes.shown.clear();
        boxes.answers.push_back(answer);
        rules.OnOK();
        EXPECT_TRUE(view.endResults.empty()) << answer;
        ASSERT_EQ(boxes.shown.size(), std::size_t{2});
        EXPECT_EQ(boxes.shown[1].text, L"The job could not be saved.");
    }
    EXPECT_TRUE(jobFile.saves.empty());
    EXPECT_TRUE(dialogs.saveRequests.empty());
}

TEST_F(WizardFrameTest, AnUnreadableJobFileIsReportedWithAnOkButtonOnly) {
    StartAt(3);
    jobFile.compareResult = kUnreadable;
    rules.OnOK();
    ASSERT_EQ(boxes.shown.size(), std::size_t{1});
    EXPECT_EQ(boxes.shown[0].text, L"Not a job file.");
    // Compared for equality, so an icon flag would fail here; the report of a failed save does
    // carry one.
    EXPECT_EQ(boxes.shown[0].flags, mb::kOk);
    EXPECT_EQ(boxes.shown[0].owner, kFrame);
}

TEST_F(WizardFrameTest, AFailedSaveOverTheJobsFileNamesTheFile) {
    StartAt(1);
    OpenJob(kWeek, false);
    rules.OnOK();
    boxes.shown.clear();
    // Blocked only after the job was opened and page 1 left, so that the save is the step that
    // fails.
    fakes.fileSystem.FailWritesTo(kWeek);
    jobFile.compareResult = kChanged;
    boxes.answers.push_back(mb::kAnswerYes);
    rules.OnOK();
    ASSERT_EQ(boxes.shown.size(), std::size_t{2});
    // The path follows on a second line in brackets, unlike the report for a job without a name,
    // which has no path to give.
    EXPECT_EQ(boxes.shown[1].text, L"The job could not be saved.\r\n(D:\\Jobs\\week.bpj)");
    EXPECT_TRUE(dialogs.saveRequests.empty()) << "saved over its file, not through the dialog";

    // Once the file can be written, the same answer finishes.
    fakes.fileSystem = FakeFileSystem();
    // The new file system has lost the blocked path but also its folders, so the job's folder is
    // put back. The compare result is still kChanged, so the question comes again and needs
    // another answer.
    fakes.fileSystem.AddFolder(L"D:\\Jobs");
    boxes.answers.push_back(mb::kAnswerYes);
    rules.OnOK();
    EXPECT_EQ(view.endResults, std::vector<int>{frame_result::kOk});
}

TEST_F(WizardFrameTest, TheReadOnlyJobsSaveDialogRefusesItsOwnFile) {
    StartAt(1);
    OpenJob(kWeek, true);
    rules.OnOK();
    jobFile.compareResult = kChanged;
    boxes.answers.push_back(mb::kAnswerYes);
    rules.OnOK();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    // The request carries the read-only mark and the job's own path, which together tell the
    // dialog which file to refuse. The test checks this request, not the refusal itself.
    EXPECT_TRUE(dialogs.saveRequests[0].readOnlyJob);
    EXPECT_EQ(dialogs.saveRequests[0].jobFilePath, kWeek);
    EXPECT_EQ(dialogs.saveRequests[0].owner, kFrame);
}

// ---- Commands while a question is open, and after the end

TEST_F(WizardFrameTest, CommandsArrivingWhileAQuestionIsOpenAreIgnored) {
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    StartAt(3);
    jobFile.compareResult = kNotSaved;
    // Runs while the box is up, inside the outer OnOK. If one of these commands were taken, there
    // would be a second box, a second comparison, a save request or a move to page 2, and the
    // checks below look for each of these.
    boxes.whileShown = [this] {
        rules.OnOK();
        rules.OnCancel();
        rules.OnBack();
        rules.OnSave();
    };
    boxes.answers.push_back(mb::kAnswerCancel);
    rules.OnOK();
    ASSERT_EQ(boxes.shown.size(), std::size_t{1});
    EXPECT_EQ(jobFile.compares, 1);
    EXPECT_EQ(rules.currentPage(), 3);
    EXPECT_TRUE(dialogs.saveRequests.empty());

    // The question has closed: commands are taken again.
    rules.OnBack();
    // Shows that the block is lifted when the question closes, even though the answer was Cancel
    // and the wizard stayed.
    EXPECT_EQ(rules.currentPage(), 2);
}

TEST_F(WizardFrameTest, NothingHappensOnceTheFrameHasEnded) {
    StartAt(3);
    // No compare result is set, and the fixture's default lets OK close without a question, as the
    // empty list of boxes at the end confirms.
    rules.OnOK();
    ASSERT_TRUE(rules.ended());
    rules.OnOK();
    rules.OnCancel();
    rules.OnBack();
    // Exactly one result: a second OK or a Cancel that got through would add another and destroy
    // the pages twice.
    EXPECT_EQ(view.endResults, std::vector<int>{frame_result::kOk});
    EXPECT_EQ(view.destroyCalls, 1);
    EXPECT_TRUE(boxes.shown.empty());
}

// ---- Cancel

struct CancelCase {
    const char* name;
    int state;
    // Taken in the order of the boxes: first the save question, if the state calls for it, then
    // the question whether to leave.
    std::vector<int> answers;
    int dialogResult;
    // False where Cancel, or a cancelled save dialog, stops the command before the second
    // question.
    bool asksToLeave;
    bool closes;
    std::size_t boxes;
    std::size_t saves;
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class CancelTest : public WizardFrameTest, public ::testing::WithParamInterface<CancelCase> {};

// Cancel is pressed on page 2, so a wizard that stays must still be there.
TEST_P(CancelTest, AsksToSaveThenWhetherToLeave) {
    const CancelCase& c = GetParam();
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    // A changed job has a file. Setting the path is enough for a Yes to save over it, without
    // opening a job from page 1.
    if (c.state == kChanged) job.jobFilePath = kWeek;
    StartAt(2);
    jobFile.compareResult = c.state;
    boxes.answers.assign(c.answers.begin(), c.answers.end());
    dialogs.saveChoices.push_back({c.dialogResult, L"E:\\Out\\saved.bpj"});

    rules.OnCancel();

    ASSERT_EQ(boxes.shown.size(), std::size_t{c.boxes});
    EXPECT_EQ(jobFile.saves.size(), c.saves);
    if (c.closes) {
        EXPECT_EQ(view.endResults, std::vector<int>{frame_result::kCancel});
        // The 2 is frame_result::kCancel; as with OK, the pages are destroyed before the frame
        // ends.
        EXPECT_EQ(view.events.back(), "end 2");
        EXPECT_EQ(view.events[view.events.size() - 2], "destroy pages");
    } else {
        EXPECT_TRUE(view.endResults.empty());
        EXPECT_EQ(view.destroyCalls, 0);
        EXPECT_EQ(rules.currentPage(), 2);
    }
    // The question is known by its text and looked for in the last box, because it follows the
    // save question when both are shown.
    const bool askedToLeave =
        !boxes.shown.empty() && boxes.shown.back().text == L"Leave the wizard?";
    if (askedToLeave) {
        EXPECT_EQ(boxes.shown.back().flags, mb::kOkCancel | mb::kIconQuestion);
        EXPECT_EQ(boxes.shown.back().owner, kFrame);
        EXPECT_EQ(boxes.shown.back().caption, L"Batch Print");
    }
    EXPECT_EQ(askedToLeave, c.asksToLeave);
}

// Unlike OK, No writes no temporary file here, so NewNoThenLeave expects 0 saves: a cancelled
// wizard hands no job on. An unchanged job and an unreadable file both go straight to the question
// whether to leave, which makes one box. A saved job is still asked about leaving, so
// NewYesSavedThenLeave counts two boxes and one save.
INSTANTIATE_TEST_SUITE_P(
    Answers, CancelTest,
    ::testing::Values(
        // name, state, answers, save dialog, asks to leave, closes, boxes, saves
        CancelCase{"UnchangedOk", kUnchanged, {mb::kAnswerOk}, dialog::kOk, true, true, 1, 0},
        CancelCase{
            "UnchangedCancel", kUnchanged, {mb::kAnswerCancel}, dialog::kOk, true, false, 1, 0},
        CancelCase{
            "UnreadableStillAsks", kUnreadable, {mb::kAnswerOk}, dialog::kOk, true, true, 1, 0},
        CancelCase{
            "NewCancelStays", kNotSaved, {mb::kAnswerCancel}, dialog::kOk, false, false, 1, 0},
        CancelCase{"NewYesDialogCancelledStays",
                   kNotSaved,
                   {mb::kAnswerYes},
                   dialog::kCancel,
                   false,
                   false,
                   1,
                   0},
        CancelCase{"NewYesSavedThenLeave",
                   kNotSaved,
                   {mb::kAnswerYes, mb::kAnswerOk},
                   dialog::kOk,
                   true,
                   true,
                   2,
                   1},
        CancelCase{"NewNoThenLeave",
                   kNotSaved,
                   {mb::kAnswerNo, mb::kAnswerOk},
                   dialog::kOk,
                   true,
                   true,
                   2,
                   0},
        CancelCase{"NewNoThenStay",
                   kNotSaved,
                   {mb::kAnswerNo, mb::kAnswerCancel},
                   dialog::kOk,
                   true,
                   false,
                   2,
                   0},
        CancelCase{"ChangedYesThenLeave",
                   kChanged,
                   {mb::kAnswerYes, mb::kAnswerOk},
                   dialog::kOk,
                   true,
                   true,
                   2,
                   1}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

// ---- Save

TEST_F(WizardFrameTest, SaveUsesTheSaveDialogAndStaysOnThePage) {
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    StartAt(3);
    dialogs.saveChoices.push_back({dialog::kOk, L"E:\\Out\\saved.bpj"});
    rules.OnSave();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].owner, kFrame);
    // The proposed name is the first document's with the job extension: Tower.sheafx gives
    // Tower.bpj.
    EXPECT_EQ(dialogs.saveRequests[0].initialName, L"Tower.bpj");
    EXPECT_EQ(job.jobFilePath, L"E:\\Out\\saved.bpj");
    EXPECT_EQ(rules.currentPage(), 3);
    EXPECT_TRUE(view.endResults.empty());
    // Save does not compare the job with its file first, so it also asks no question.
    EXPECT_EQ(jobFile.compares, 0);

    // The job now has a file, but Save goes through the dialog again: saving over saved.bpj would
    // succeed and show no box, while again.bpj fails and is reported.
    fakes.fileSystem.FailWritesTo(L"E:\\Out\\again.bpj");
    dialogs.saveChoices.push_back({dialog::kOk, L"E:\\Out\\again.bpj"});
    rules.OnSave();
    EXPECT_EQ(rules.currentPage(), 3);
    EXPECT_TRUE(view.endResults.empty());
    // The boxes are not cleared between the two saves, so this is the count for both.
    ASSERT_EQ(boxes.shown.size(), std::size_t{1});
}

}  // namespace
}  // namespace wizard_test
