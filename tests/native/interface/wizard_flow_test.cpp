// Whole wizard runs inside ShowBatchPrintUI: the frame's rules over the real
// application and this tree's real job file, with the frame's windows, the
// message boxes and the file dialogs answered from a script.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "interface/batch_print_app.h"
#include "interface/wizard_services.h"
#include "native/jobfile/xml_documents_under_test.h"
#include "native/wizard/fake_wizard_frame_view.h"
#include "platform/fake/fake_job_file_dialogs.h"
#include "platform/fake/fake_platform.h"
#include "settings/resource_ids.h"
#include "wizard/wizard_messages.h"

namespace {

// Runs ShowBatchPrintUI from start to finish with a script in the user's place. A test first
// queues the message box answers and dialog choices, since the wizard draws on them while it runs,
// then hands Show a lambda that presses the frame's buttons. The view's end result becomes the
// wizard's return value, which decides whether a print process starts. Afterwards the tests check
// processes, boxes and files, reading job files back through separate applications on the same
// platform. The job and its path stay in app between two Show calls, while services, view and
// rules are new each time.
constexpr ModuleHandle kEnglish = 0x20000001;
constexpr WindowHandle kHost = 0x77;
// Differs from kHost, so the owner checks can tell a box raised over the wizard from one raised
// over the host.
constexpr WindowHandle kFrame = 0x7005;
constexpr wchar_t kWeek[] = L"D:\\Jobs\\week.bpj";
constexpr wchar_t kWeek2[] = L"D:\\Jobs\\week2.bpj";

class WizardFlowTest : public ::testing::Test {
  protected:
    using Script = std::function<void(CWizardFrameRules&, FakeWizardFrameView&)>;

    // The module files and texts are in place before InitInstance runs, and the boxes are cleared
    // after it, so a test's box counts cover the wizard run alone.
    WizardFlowTest() : platform(MakePlatform()), app(platform, 0) {
        fakes.moduleInfo.moduleFiles[0] = L"C:\\Viewer\\Plansight.exe";
        fakes.moduleInfo.AddResourceModule(L"C:\\Viewer\\en-US\\SheafBatchPrintRes.dll", kEnglish);
        // The two job-changed texts are joined around the job's path with spaces: "The job" and
        // "has changed. Save it?" give "The job D:\Jobs\week.bpj has changed. Save it?", which the
        // tests compare in full.
        const std::pair<unsigned, const wchar_t*> texts[] = {
            {IDS_CAPTION, L"Batch Print"},
            {IDS_FINISH_BUTTON, L"Print"},
            {IDS_NEXT_BUTTON, L"Next >"},
            {IDS_SAVE_NEW_JOB, L"Save the new job?"},
            {IDS_JOB_CHANGED_BEFORE, L"The job"},
            {IDS_JOB_CHANGED_AFTER, L"has changed. Save it?"},
            {IDS_CANCEL_WIZARD, L"Leave the wizard?"},
            {IDS_MISSING_REPORT_HEADING, L"Missing documents:\n"},
        };
        for (const auto& [id, text] : texts) fakes.moduleInfo.strings[{kEnglish, id}] = text;
        app.InitInstance();
        fakes.messageBoxes.shown.clear();
        fakes.fileSystem.AddFolder(L"C:\\Temp");
        fakes.fileSystem.AddFolder(L"D:\\Jobs");
        fakes.fileSystem.AddFolder(L"E:\\Out");
        // Just these two documents exist in every test. Gone.sheaf is left out, which is what
        // makes an entry of that name a missing document.
        fakes.fileSystem.AddFile(L"C:\\Plans\\Tower.sheafx");
        fakes.fileSystem.AddFile(L"C:\\Plans\\Annex.sheaf");
    }
    Platform MakePlatform() {
        Platform p = fakes.platform();
        p.xmlDocuments = &xml;
        return p;
    }

    // The folder is fixed, so the name alone decides whether the document exists. Tests make a job
    // differ from its file by changing the printer from SheafPDF to SheafPlotter.
    static CBatchPrintProp Entry(const wchar_t* name, const wchar_t* printer = L"SheafPDF") {
        CBatchPrintProp e;
        SetString(e.folder, L"C:\\Plans");
        SetString(e.fileName, name);
        SetString(e.common.printerName, printer);
        return e;
    }
    // Runs ShowBatchPrintUI with a wizard whose user acts as the script says.
    bool Show(const Script& script) {
        // The lambda refers to the caller's script, so it is valid only during this Show call; the
        // next Show assigns a new one.
        app.runWizard = [&](WindowHandle) {
            CWizardServices services(app, dialogs);
            FakeWizardFrameView view(kFrame);
            CWizardFrameRules rules(services.Context(), view);
            // The pages go in before OnInitDialog and in the order the user walks through them,
            // from the startup page to the save and print page.
            for (unsigned id : {IDD_STARTUP_PAGE, IDD_SELECTION_PAGE, IDD_PRINTER_SETTINGS_PAGE,
                                IDD_SAVE_PRINT_PAGE})
                rules.AddPage(id);
            rules.OnInitDialog();
            script(rules, view);
            // The view dies with this lambda, so its results are copied to the fixture for the
            // checks after Show.
            frameResults = view.endResults;
            // A script may end with the wizard still open. Cancel is then returned so that
            // ShowBatchPrintUI can finish, and the empty frameResults tells this case from a real
            // cancel.
            return view.endResults.empty() ? frame_result::kCancel : view.endResults.back();
        };
        CommonPrintProperties host;
        return app.ShowBatchPrintUI(kHost, &host, nullptr);
    }
    // Stops on the last page without pressing OK there, because that press finishes the wizard. It
    // relies on each OnOK moving forward: a page that held the user back would keep the loop
    // running.
    static void ToLastPage(CWizardFrameRules& rules) {
        while (rules.currentPage() < page::kSaveAndPrint) rules.OnOK();
    }
    // The job file as another program leaves it: written by a second
    // application over the same file system.
    void WriteJobFile(const std::wstring& path, std::initializer_list<CBatchPrintProp> entries) {
        // A separate application leaves the entries and path held by app as they were, so only the
        // file changes. An existing file is replaced, and an empty list writes a job without
        // entries.
        CSheafBatchPrintApp writer(platform, 0);
        for (const CBatchPrintProp& e : entries) writer.jobEntries.Append(e);
        ASSERT_TRUE(writer.SaveJobFile(path, false));
    }
    // A file that does not exist gives the same empty string as an empty one, so the comparisons
    // start from bytes taken after the file was written.
    std::string Bytes(const std::wstring& path) {
        return fakes.fileSystem.Contents(path).value_or("");
    }
    // Looks at the first entry only. "<unreadable>" also covers a job that loads with no entries,
    // because any result below 1 ends here; a null printer name comes back as an empty string.
    std::wstring PrinterIn(const std::wstring& path) {
        CSheafBatchPrintApp reader(platform, 0);
        if (reader.LoadJobFile(path) < 1) return L"<unreadable>";
        const wchar_t* printer = reader.jobEntries.At(0).common.printerName;
        return printer != nullptr ? printer : L"";
    }
    // A negative load result would turn into a huge count in the cast, and so could not pass for
    // the 1 or 2 entries the tests expect.
    std::size_t EntriesIn(const std::wstring& path) {
        CSheafBatchPrintApp reader(platform, 0);
        return static_cast<std::size_t>(reader.LoadJobFile(path));
    }

    // Members are built in the order they are declared: fakes and xml must come before platform,
    // whose initializer uses both, and platform before app, which is constructed from it.
    FakePlatform fakes;
    TreeXmlDocuments xml;
    Platform platform;
    CSheafBatchPrintApp app;
    FakeJobFileDialogs dialogs;
    // Results of the latest Show only, as each run overwrites them. Empty means the frame had not
    // ended when the script was done.
    std::vector<int> frameResults;
};

TEST_F(WizardFlowTest, ANewJobPrintedWithoutSavingGoesThroughTheTemporaryFile) {
    // Answers the question whether to save the new job, the one box this run shows.
    fakes.messageBoxes.answers = {mb::kAnswerNo};
    const bool started = Show([&](CWizardFrameRules& rules, FakeWizardFrameView&) {
        rules.OnOK();
        app.jobEntries.Append(Entry(L"Tower.sheafx"));  // as the selection page adds it
        ToLastPage(rules);
        rules.OnOK();
    });

    ASSERT_TRUE(started);
    EXPECT_EQ(frameResults, std::vector<int>{frame_result::kOk});
    // A job without a file of its own is named after its document: Tower.sheafx becomes Tower.bpj
    // in the temporary folder. A job opened from week.bpj keeps that name there instead, as
    // ChangedOnDiskTest shows.
    EXPECT_EQ(app.jobFilePath, L"C:\\Temp\\Tower.bpj");
    EXPECT_TRUE(app.jobFileIsTemporary);
    EXPECT_EQ(EntriesIn(L"C:\\Temp\\Tower.bpj"), 1u) << "the file that prints holds the job";
    ASSERT_EQ(fakes.processes.started.size(), 1u);
    EXPECT_EQ(fakes.processes.started[0].parameters, L"C:\\Temp\\Tower.bpj");
    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes.shown[0].text, L"Save the new job?");
    EXPECT_EQ(fakes.messageBoxes.shown[0].owner, kFrame);
}

TEST_F(WizardFlowTest, ANewJobWhoseSaveDialogIsCancelledStaysUntilTheUserLeaves) {
    // No save choice is queued, so the dialog that follows Yes comes back cancelled. The other two
    // answers are left for OnCancel, which asks about saving before it asks about leaving.
    fakes.messageBoxes.answers = {mb::kAnswerYes, mb::kAnswerNo, mb::kAnswerOk};
    const bool started = Show([&](CWizardFrameRules& rules, FakeWizardFrameView&) {
        rules.OnOK();
        app.jobEntries.Append(Entry(L"Tower.sheafx"));
        ToLastPage(rules);
        rules.OnOK();  // Yes, and the save dialog is cancelled
        EXPECT_FALSE(rules.ended());
        EXPECT_EQ(rules.currentPage(), page::kSaveAndPrint);
        rules.OnCancel();  // No to saving, OK to leaving
    });

    EXPECT_FALSE(started);
    EXPECT_EQ(frameResults, std::vector<int>{frame_result::kCancel});
    // The one request belongs to the Yes; the later No opened no second dialog.
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_TRUE(fakes.processes.started.empty());
    EXPECT_EQ(app.jobFilePath, L"");
    EXPECT_FALSE(fakes.fileSystem.Exists(L"C:\\Temp\\Tower.bpj"));
}

TEST_F(WizardFlowTest, AnUnchangedSavedJobPrintsItsFileWithoutAQuestion) {
    WriteJobFile(kWeek, {Entry(L"Tower.sheafx"), Entry(L"Annex.sheaf")});
    // The last field is the dialog's read-only choice; with true, the frame's readOnlyJob() holds
    // after the job is opened.
    dialogs.openChoices.push_back({dialog::kOk, kWeek, false});
    const bool started = Show([&](CWizardFrameRules& rules, FakeWizardFrameView& view) {
        rules.OnOK();
        rules.OnOpenJob();
        // Opening a job with entries moves on from the selection page by itself, so no OnOK is
        // needed to get here. Tests that want to open another job go back first.
        EXPECT_EQ(rules.currentPage(), page::kPrinterSettings);
        EXPECT_EQ(view.MessagesTo(page::kFileSelection, UM_JOB_LOADED), 1);
        ToLastPage(rules);
        rules.OnOK();
    });

    ASSERT_TRUE(started);
    // The entries still match the file they came from, so there is nothing to ask about.
    EXPECT_TRUE(fakes.messageBoxes.shown.empty());
    EXPECT_EQ(app.jobEntries.Size(), 2u);
    ASSERT_EQ(fakes.processes.started.size(), 1u);
    EXPECT_EQ(fakes.processes.started[0].parameters, kWeek);
    EXPECT_FALSE(app.jobFileIsTemporary);
}

// One answer to the question about the changed job and what must follow from it. printedPath is
// read only when started is true, which is why the cancel case can leave it empty.
struct ChangedCase {
    const char* name;
    int answer;
    bool started;
    const wchar_t* printedPath;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const ChangedCase& c, std::ostream* os) { *os << c.name; }

class ChangedOnDiskTest : public WizardFlowTest,
                          public ::testing::WithParamInterface<ChangedCase> {};

TEST_P(ChangedOnDiskTest, TheAnswerDecidesWhatPrints) {
    const ChangedCase& c = GetParam();
    WriteJobFile(kWeek, {Entry(L"Tower.sheafx")});
    dialogs.openChoices.push_back({dialog::kOk, kWeek, false});
    fakes.messageBoxes.answers = {c.answer};
    const bool started = Show([&](CWizardFrameRules& rules, FakeWizardFrameView&) {
        rules.OnOK();
        rules.OnOpenJob();
        // Meanwhile another program gives the document another printer.
        WriteJobFile(kWeek, {Entry(L"Tower.sheafx", L"SheafPlotter")});
        // The wizard still holds SheafPDF while the file now says SheafPlotter. That difference
        // alone raises the question at the finish, though the user changed nothing.
        ToLastPage(rules);
        rules.OnOK();
    });

    EXPECT_EQ(started, c.started);
    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes.shown[0].text,
              L"The job D:\\Jobs\\week.bpj has changed. Save it?");
    // Yes and No both print SheafPDF, but from different files: Yes writes the wizard's job over
    // week.bpj, No writes it to C:\Temp\week.bpj.
    if (c.started) {
        ASSERT_EQ(fakes.processes.started.size(), 1u);
        EXPECT_EQ(fakes.processes.started[0].parameters, c.printedPath);
        // What prints is the job as the wizard showed it.
        CSheafBatchPrintApp reader(platform, 0);
        ASSERT_EQ(reader.LoadJobFile(c.printedPath), 1);
        EXPECT_STREQ(reader.jobEntries.At(0).common.printerName, L"SheafPDF");
    } else {
        EXPECT_TRUE(fakes.processes.started.empty());
        EXPECT_TRUE(frameResults.empty()) << "the wizard stayed open";
    }
    if (c.answer == mb::kAnswerNo) {
        CSheafBatchPrintApp reader(platform, 0);
        ASSERT_EQ(reader.LoadJobFile(kWeek), 1);
        EXPECT_STREQ(reader.jobEntries.At(0).common.printerName, L"SheafPlotter")
            << "the other program's file is left alone";
    }
}

// The last argument turns each case's name into part of the test name, so the names must be unique
// and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Answers, ChangedOnDiskTest,
    ::testing::Values(ChangedCase{"YesSavesOverTheFile", mb::kAnswerYes, true, kWeek},
                      ChangedCase{"NoPrintsATemporaryCopy", mb::kAnswerNo, true,
                                  L"C:\\Temp\\week.bpj"},
                      ChangedCase{"CancelStays", mb::kAnswerCancel, false, L""}),
    [](const ::testing::TestParamInfo<ChangedCase>& info) { return info.param.name; });

TEST_F(WizardFlowTest, OpeningAJobWithMissingDocumentsReportsThemOnce) {
    WriteJobFile(kWeek, {Entry(L"Tower.sheafx"), Entry(L"Gone.sheaf")});
    dialogs.openChoices.push_back({dialog::kOk, kWeek, true});
    Show([&](CWizardFrameRules& rules, FakeWizardFrameView& view) {
        rules.OnOK();
        rules.OnOpenJob();
        // Returns to the selection page twice. The report was already shown while the job was
        // opened, so neither visit may send the page the message to show it again.
        rules.OnBack();
        rules.OnOK();
        rules.OnBack();
        EXPECT_EQ(view.MessagesTo(page::kFileSelection, UM_SHOW_MISSING_FILES), 0);
        EXPECT_TRUE(rules.readOnlyJob());
    });

    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    // The number counts missing documents, not rows: Gone.sheaf is the job's second entry but is
    // listed as 1, because Tower.sheafx exists.
    EXPECT_EQ(fakes.messageBoxes.shown[0].text,
              L"Missing documents:\n      1. C:\\Plans\\Gone.sheaf \n");
    EXPECT_EQ(fakes.messageBoxes.shown[0].owner, kFrame);
    EXPECT_FALSE(app.missingFilesPending);
    EXPECT_FALSE(app.checkFilesOnLoad);
}

TEST_F(WizardFlowTest, OpeningAFileThatIsNotAJobKeepsTheJob) {
    WriteJobFile(kWeek, {Entry(L"Tower.sheafx")});
    fakes.fileSystem.AddFile(L"D:\\Jobs\\notes.bpj", "these are notes, not XML");
    // The first choice is opened read-only so that there is a mark to lose: a refused file that
    // reset the state to its own false would fail the check below.
    dialogs.openChoices.push_back({dialog::kOk, kWeek, true});
    dialogs.openChoices.push_back({dialog::kOk, L"D:\\Jobs\\notes.bpj", false});
    // This file is not in the fake file system and has no .bpj extension. It is refused without a
    // box, so three openings leave one message.
    dialogs.openChoices.push_back({dialog::kOk, L"D:\\Jobs\\notes.txt", false});
    Show([&](CWizardFrameRules& rules, FakeWizardFrameView&) {
        rules.OnOK();
        rules.OnOpenJob();
        // Opening the first job led to the printer settings page. Going back first lets the check
        // below show that a refused file does not move the wizard on.
        rules.OnBack();
        rules.OnOpenJob();
        rules.OnOpenJob();
        EXPECT_TRUE(rules.readOnlyJob()) << "neither refused file changes the read-only state";
        EXPECT_EQ(rules.currentPage(), page::kFileSelection);
    });

    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u) << "only the unreadable job file is reported";
    EXPECT_EQ(app.jobFilePath, kWeek);
    EXPECT_EQ(app.jobEntries.Size(), 1u);
}

// Every way a job is saved reports its missing documents before it writes
// them: through the save dialog, over the job's own file (asked before the
// wizard is left, or at the finish), and to the temporary file.
TEST_F(WizardFlowTest, EverySaveReportsTheMissingDocuments) {
    using Finish = std::function<void(CWizardFrameRules&)>;
    // finish is the last press that triggers the save, and written is the file that must then hold
    // both entries.
    struct Case {
        const char* name;
        bool savedJob;  // the job was opened from kWeek first
        std::vector<int> answers;
        Finish finish;
        const wchar_t* written;
    };
    // Answers are used in the order the boxes appear. Leaving needs three: Yes to saving, OK for
    // the missing documents report, which comes before the file is written, and OK to leaving.
    const Case cases[] = {
        {"the save dialog",
         false,
         {mb::kAnswerYes},
         [](CWizardFrameRules& r) { r.OnOK(); },
         L"E:\\Out\\Tower.bpj"},
        {"the temporary file",
         false,
         {mb::kAnswerNo},
         [](CWizardFrameRules& r) { r.OnOK(); },
         L"C:\\Temp\\Tower.bpj"},
        {"its file at the finish",
         true,
         {mb::kAnswerYes},
         [](CWizardFrameRules& r) { r.OnOK(); },
         kWeek},
        {"its file before leaving",
         true,
         {mb::kAnswerYes, mb::kAnswerOk, mb::kAnswerOk},
         [](CWizardFrameRules& r) { r.OnCancel(); },
         kWeek},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so each starts by undoing the last: week.bpj goes back to
        // one entry, and the other outputs are removed so that an old file cannot satisfy the
        // count.
        WriteJobFile(kWeek, {Entry(L"Tower.sheafx")});
        fakes.fileSystem.RemoveFile(L"C:\\Temp\\Tower.bpj");
        fakes.fileSystem.RemoveFile(L"E:\\Out\\Tower.bpj");
        fakes.messageBoxes.shown.clear();
        // Assigned rather than appended, which drops the choices an earlier case left unused; a
        // new job, for example, does not touch the open choice.
        dialogs.openChoices = {{dialog::kOk, kWeek, false}};
        dialogs.saveChoices = {{dialog::kOk, L"E:\\Out\\Tower.bpj"}};
        fakes.messageBoxes.answers.assign(c.answers.begin(), c.answers.end());
        // Without this the next Show would start from the previous case's job and path instead of
        // from a new job.
        app.jobEntries.RemoveAll();
        app.jobFilePath.clear();
        app.jobFileIsTemporary = false;
        Show([&](CWizardFrameRules& rules, FakeWizardFrameView&) {
            rules.OnOK();
            if (c.savedJob) rules.OnOpenJob();
            if (!c.savedJob) app.jobEntries.Append(Entry(L"Tower.sheafx"));
            // Brings both kinds of job to two entries, one of them missing. For the opened job it
            // is also the change that makes the wizard ask about saving, as the file holds one
            // entry.
            app.jobEntries.Append(Entry(L"Gone.sheaf"));
            ToLastPage(rules);
            c.finish(rules);
        });
        // The save and leave questions are in the same list, so the reports are picked out by
        // their full text.
        std::size_t reports = 0;
        for (const auto& box : fakes.messageBoxes.shown)
            if (box.text == L"Missing documents:\n      1. C:\\Plans\\Gone.sheaf \n") ++reports;
        EXPECT_EQ(reports, 1u);
        EXPECT_EQ(EntriesIn(c.written), 2u) << "the missing document is written all the same";
    }
}

// ---- A job opened read-only, and what the mark stays with

TEST_F(WizardFlowTest, AJobOpenedReadOnlyIsNeverWrittenAndStaysReadOnlyInTheNextWizard) {
    // Makes the entry named Issue a folder. It holds one file when the job is written and two when
    // it is opened, hence the section count of 2 checked below.
    fakes.fileSystem.AddFile(L"C:\\Plans\\Issue\\a.sheaf");
    WriteJobFile(kWeek, {Entry(L"Tower.sheafx"), Entry(L"Issue")});
    // The folder has grown since the job was saved: its count is corrected
    // on every read.
    fakes.fileSystem.AddFile(L"C:\\Plans\\Issue\\b.sheaf");
    // Taken after the job is written and before it is opened, so even a rewrite that merely
    // corrected the folder's count would show as a difference.
    const std::string saved = Bytes(kWeek);
    dialogs.openChoices.push_back({dialog::kOk, kWeek, true});
    Show([&](CWizardFrameRules& rules, FakeWizardFrameView&) {
        rules.OnOK();
        rules.OnOpenJob();
        EXPECT_TRUE(rules.readOnlyJob());
        EXPECT_EQ(app.jobEntries.At(1).sectionCount, 2);
        EXPECT_EQ(Bytes(kWeek), saved) << "opening it does not write it";
        rules.OnCancel();  // unchanged: only the question whether to leave
    });
    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);

    // The next wizard reads the same file again; the user changes a printer
    // and answers Yes to saving the changes.
    fakes.messageBoxes.shown.clear();
    fakes.messageBoxes.answers = {mb::kAnswerYes};
    // app is not reset between the two runs, so it still has the job's path and no second open
    // choice is needed.
    const bool started = Show([&](CWizardFrameRules& rules, FakeWizardFrameView&) {
        EXPECT_EQ(Bytes(kWeek), saved) << "reading it again does not write it";
        EXPECT_TRUE(rules.readOnlyJob()) << "the mark stays with the file";
        ASSERT_EQ(app.jobEntries.Size(), 2u);
        SetString(app.jobEntries.At(0).common.printerName, L"SheafPlotter");
        ToLastPage(rules);
        rules.OnOK();  // Yes opens the save dialog, which the user cancels
    });

    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes.shown[0].text,
              L"The job D:\\Jobs\\week.bpj has changed. Save it?");
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_TRUE(dialogs.saveRequests[0].readOnlyJob) << "the dialog refuses the file itself";
    EXPECT_EQ(dialogs.saveRequests[0].jobFilePath, kWeek);
    EXPECT_EQ(Bytes(kWeek), saved);
    // With a file to fall back on, the cancelled dialog does not hold up the finish. A new job in
    // the same position keeps the wizard open, as it has no file to print.
    ASSERT_TRUE(started) << "cancelled, the file prints as last saved";
    EXPECT_EQ(fakes.processes.started[0].parameters, kWeek);
}

TEST_F(WizardFlowTest, AReadOnlyJobSavedUnderAnotherNameIsTheUsersOwn) {
    WriteJobFile(kWeek, {Entry(L"Tower.sheafx")});
    dialogs.openChoices.push_back({dialog::kOk, kWeek, true});
    // Used in order by the two OnSave calls: first to week2.bpj, then back over week.bpj.
    dialogs.saveChoices.push_back({dialog::kOk, kWeek2});
    dialogs.saveChoices.push_back({dialog::kOk, kWeek});
    fakes.messageBoxes.answers = {mb::kAnswerYes};
    const bool started = Show([&](CWizardFrameRules& rules, FakeWizardFrameView&) {
        rules.OnOK();
        rules.OnOpenJob();
        ToLastPage(rules);
        rules.OnSave();
        EXPECT_EQ(app.jobFilePath, kWeek2);
        EXPECT_FALSE(rules.readOnlyJob()) << "the new file is the user's own";
        // Saved by the user over the first file too: the mark left with it.
        rules.OnSave();
        EXPECT_EQ(app.jobFilePath, kWeek);
        EXPECT_FALSE(rules.readOnlyJob());
        // Changed after the last save, so the finish has something to ask about and the single
        // queued Yes is used there.
        SetString(app.jobEntries.At(0).common.printerName, L"SheafPlotter");
        rules.OnOK();  // Yes saves over the job's file, without a dialog
    });

    // Two requests for two OnSave calls show that the final Yes went straight to the file. Had the
    // job still been read-only, it would have opened a third dialog.
    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_TRUE(dialogs.saveRequests[0].readOnlyJob);
    EXPECT_FALSE(dialogs.saveRequests[1].readOnlyJob);
    ASSERT_TRUE(started);
    EXPECT_EQ(fakes.processes.started[0].parameters, kWeek);
    EXPECT_EQ(PrinterIn(kWeek), L"SheafPlotter") << "the changes were saved, not dropped";
    // The job's path had moved back to week.bpj before the printer was changed, so week2.bpj keeps
    // what the first save wrote.
    EXPECT_EQ(PrinterIn(kWeek2), L"SheafPDF");
}

// The job's own file, emptied by another program, is read again after the
// user declined to save: the page is told of the emptied job, and an empty
// job is not handed off even when the wizard ends with OK.
TEST_F(WizardFlowTest, AJobReadAgainFromAFileWithoutEntriesIsShownEmptyAndNotPrinted) {
    WriteJobFile(kWeek, {Entry(L"Tower.sheafx"), Entry(L"Annex.sheaf")});
    // Queued twice because the same file is opened twice, before and after it is emptied.
    dialogs.openChoices.push_back({dialog::kOk, kWeek, false});
    dialogs.openChoices.push_back({dialog::kOk, kWeek, false});
    fakes.messageBoxes.answers = {mb::kAnswerNo};
    const bool started = Show([&](CWizardFrameRules& rules, FakeWizardFrameView& view) {
        rules.OnOK();
        rules.OnOpenJob();
        rules.OnBack();
        // Leaves one entry in the wizard against two in the file, so opening a job again first
        // asks about saving.
        app.jobEntries.RemoveAt(1);  // the user removes a row
        WriteJobFile(kWeek, {});
        rules.OnOpenJob();  // No to saving the change: the file is read again
        EXPECT_TRUE(app.jobEntries.Empty());
        // One message for each opening: the page must hear of the emptied job too, or it would go
        // on showing the old rows.
        EXPECT_EQ(view.MessagesTo(page::kFileSelection, UM_JOB_LOADED), 2);
        EXPECT_EQ(rules.currentPage(), page::kFileSelection);
        // A page that let the user on all the same.
        ToLastPage(rules);
        rules.OnOK();
    });

    // The frame ended with OK, so it is the empty job, not a cancel, that keeps ShowBatchPrintUI
    // from starting a process.
    EXPECT_EQ(frameResults, std::vector<int>{frame_result::kOk});
    EXPECT_FALSE(started);
    EXPECT_TRUE(fakes.processes.started.empty());
    EXPECT_FALSE(app.sharedRecord);
}

}  // namespace
