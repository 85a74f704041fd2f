// Whole flows of the wizard, driven as a user would through the test host
// (e2e_host.exe, a separate process that loads the module and calls
// ShowBatchPrintUI from its message loop): the buttons of every page, the OK
// text, Cancel, finishing saved and changed jobs, opening job files, and the
// hand-off to the printing instance. Screenshots of what the user sees land
// in build/win32/screenshots/<locale>/.
#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expect_screenshot.h"
#include "host_process.h"
#include "interface/batch_print_app.h"
#include "interface/win32_platform.h"
#include "job_writer.h"
#include "selection_driver.h"
#include "settings/resource_ids.h"
#include "sheaf/sheaf_io.h"
#include "user_value.h"
#include "win32/win32_test_support.h"
#include "wizard_driver.h"

namespace {

using namespace std::chrono_literals;
using e2e::Box;
using e2e::UserValue;
using Row = std::array<bool, 5>;

// Start deletes the whole tree of this name under HKEY_LOCAL_MACHINE after it has set the Locale
// value through UserValue, so a machine-wide copy left by an installation does not take part in
// the tests.
constexpr wchar_t kLocaleKey[] = L"SOFTWARE\\Vantrel\\Plansight\\Settings";
// The high DPI test sets LogPixels under this key. Windows reads that value as the system DPI, 96
// being the normal size.
constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";

// The buttons each page shows: Back, Open, Settings, Save, the log box.
constexpr std::array<Row, 4> kButtonRows = {
    Row{false, false, false, false, false}, Row{true, true, false, false, false},
    Row{true, false, true, false, false}, Row{true, false, false, true, true}};

using win32test::TempFolder;

// The strings of one locale's resource module.
class LocaleStrings {
  public:
    // The module's path is the program's folder, the locale and the file name, so en-US gives a
    // path ending in en-US\SheafBatchPrintRes.dll. Nothing stands between the first two, so the
    // folder must come with its trailing backslash. A failed load raises nothing here; the owner
    // has to ask loaded().
    explicit LocaleStrings(const std::wstring& locale) {
        module_ = info_.LoadResourceModule(win32test::ExecutableFolder() + locale +
                                           L"\\SheafBatchPrintRes.dll");
    }
    // The handle has one owner, which is why copying is deleted: two copies would free the same
    // module twice.
    ~LocaleStrings() { info_.FreeResourceModule(module_); }
    LocaleStrings(const LocaleStrings&) = delete;
    LocaleStrings& operator=(const LocaleStrings&) = delete;
    // Expected texts are looked up here, not written into the tests, so one test body can check
    // the English and the German wizard.
    std::wstring operator()(unsigned id) { return info_.LoadResourceString(module_, id); }
    bool loaded() const { return module_ != 0; }

  private:
    // The destructor's body still uses this member to free the module; that works because members
    // are destroyed after the body has run.
    Win32ModuleInfo info_;
    ModuleHandle module_ = 0;
};

// Base of the fixtures that run the wizard in a host process. A derived fixture calls Start from
// its SetUp with a locale. When Start fails, googletest skips the test body but still runs
// TearDown, so TearDown must cope with a set-up that stopped halfway.
class HostedWizardTest : public ::testing::Test {
  protected:
    // The order matters: the locale value and the files are in place before the host process
    // starts, and the frame is found before anything uses the driver. An ASSERT here leaves only
    // this function, so a SetUp that goes on after Start must check HasFatalFailure first.
    void Start(const std::wstring& locale) {
        locale_ = locale;
        strings_ = std::make_unique<LocaleStrings>(locale_);
        ASSERT_TRUE(strings_->loaded());
        // Held in a member because the setting has to last as long as the host runs; TearDown lets
        // go of it after the host has ended.
        localeValue_ = std::make_unique<UserValue>(kLocaleKey, L"Locale");
        localeValue_->SetString(locale_);
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kLocaleKey);

        // A folder with a space in its name, as users have them.
        folder_ = TempFolder() + L"sbp e2e";
        ::CreateDirectoryW(folder_.c_str(), nullptr);
        // The path is the same in every test, so a job left by an earlier run is deleted before
        // the host starts. Tests that need a job write it themselves.
        jobPath_ = folder_ + L"\\week plan.bpj";
        ::DeleteFileW(jobPath_.c_str());
        // A folder of the user's Documents with a document in it, reached
        // through the tree as a user reaches it.
        wchar_t documents[MAX_PATH] = {};
        // The buffer has MAX_PATH characters, the size this function requires. If the call fails,
        // plansFolder_ is still empty and TearDown deletes nothing under Documents.
        ASSERT_EQ(::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, documents), S_OK);
        plansFolder_ = std::wstring(documents) + L"\\" + kPlansFolder;
        ::CreateDirectoryW(plansFolder_.c_str(), nullptr);
        // An empty file is enough for tests that only need the folder to hold a document.
        // SelectionFlowTest writes a real document over it once Start is done.
        e2e::WriteFileBytes(plansFolder_ + L"\\Tower.sheaf", "");

        // The tests learn what happened from the lines of this record: "show " with the result of
        // a call, "print " with the path of a printed job, and the lines "printDone" and
        // "callback".
        host_ = std::make_unique<e2e::HostProcess>(TempFolder() + L"sbp-e2e-record.txt");
        ASSERT_TRUE(host_->ready()) << "the test host started";
        driver_ = std::make_unique<e2e::WizardDriver>(host_->processId());
        host_->Show();
        // WaitForWizard also stores the frame's handle in the driver. The driver's clicks, page
        // checks and box searches go through that handle, so it has to succeed before any of them.
        ASSERT_NE(driver_->WaitForWizard(), nullptr) << "the wizard opened";
        ASSERT_TRUE(driver_->WaitForPage(0));
    }

    // The wizard is closed before its host is ended, and the driver goes before the process it
    // drives. The pointers are tested because Start may have stopped before it made them. After a
    // test that closed the wizard itself, CloseEverything finds no frame and does nothing.
    void TearDown() override {
        if (driver_) driver_->CloseEverything();
        if (host_) host_->End();
        driver_.reset();
        host_.reset();
        localeValue_.reset();
        if (!plansFolder_.empty()) {
            // Start creates the first name, SelectionFlowTest the second. Deleting a file that is
            // not there merely fails, but the folder can be removed only when it is empty, so a
            // test that adds another document there must extend this list.
            for (const wchar_t* name : {L"Tower.sheaf", L"Bridge.sheaf"})
                ::DeleteFileW((plansFolder_ + L"\\" + name).c_str());
            ::RemoveDirectoryW(plansFolder_.c_str());
        }
    }

    std::wstring S(unsigned id) { return (*strings_)(id); }

    // Saves the frame, and the box over it when there is one, as the user
    // sees them.
    void Shoot(const std::wstring& name, HWND box = nullptr) {
        // A null box falls back to the frame alone, without a failure. Tests therefore assert that
        // the box was found before they pass its window.
        if (box != nullptr)
            e2e::ExpectScreenshot({driver_->frame(), box}, locale_, name);
        else
            e2e::ExpectScreenshot({driver_->frame()}, locale_, name);
    }

    // On the file selection page: the Documents folder's plans folder put
    // into the job through the tree, so that Next goes on.
    void AddPlansFolder() {
        // Needs the wizard on page 1. The page driver is made anew in this call, since a second
        // call of the wizard has new windows. An ASSERT that fails here returns to the test, which
        // goes on to its next line.
        e2e::SelectionPageDriver page(*driver_, host_->processId());
        ASSERT_TRUE(page.ok());
        // The first label comes from the locale's strings, since the tree's Documents entry is
        // translated; the folder's own name is the same in both locales.
        HTREEITEM plans = page.Find({S(IDS_TREE_DOCUMENTS), kPlansFolder});
        ASSERT_NE(plans, nullptr) << "the plans folder under Documents";
        ASSERT_TRUE(page.Click(plans));
        // Add takes the number of rows the list should have afterwards, not the number added: with
        // an empty list this asks for 1.
        ASSERT_TRUE(page.Add(page.Rows() + 1));
        // The wizard runs in another process, so the state of its button is polled instead of read
        // once.
        ASSERT_TRUE(e2e::WaitUntil([&] { return driver_->Enabled(IDOK); }));
    }

    // From the start page to the page that opens jobs, then a job opened.
    void OpenJobFromSelectionPage(const std::wstring& path) {
        // Expects the start page. OpenJob succeeds as soon as the open dialog is gone, which says
        // nothing about the job itself; the caller waits for what should follow, page 2 for a good
        // job or a message box.
        ASSERT_TRUE(driver_->ClickAndWaitForPage(IDOK, 1));
        ASSERT_TRUE(driver_->OpenJob(path));
    }

    std::wstring locale_;
    std::unique_ptr<LocaleStrings> strings_;
    std::unique_ptr<UserValue> localeValue_;
    // One name serves as path part, tree label and list cell, so it must stay a bare folder name
    // without backslashes.
    static constexpr const wchar_t* kPlansFolder = L"sbp e2e plans";
    std::wstring folder_;
    std::wstring plansFolder_;
    std::wstring jobPath_;
    std::unique_ptr<e2e::HostProcess> host_;
    std::unique_ptr<e2e::WizardDriver> driver_;
    // Tests call Write again on the same path, with other documents or a further number, to make
    // the file on disk differ from the job the wizard has open.
    e2e::JobWriter writer_{L"SheafPDF"};
};

// The test body runs once for each locale listed in the instantiation below, with a new host
// process each time.
class LocaleFlowTest : public HostedWizardTest, public ::testing::WithParamInterface<std::wstring> {
  protected:
    void SetUp() override { Start(GetParam()); }
};

// Goes forward through the pages, back to the first, forward again to the last, and then cancels
// twice: once taking the cancel back and once meaning it. The buttons are compared as whole rows,
// so one that shows where it should not fails the test as much as one that is missing.
TEST_P(LocaleFlowTest, EveryPageShowsItsButtonsAndTheOkTextFollowsNextAndBack) {
    auto& d = *driver_;
    EXPECT_EQ(d.ButtonRow(), kButtonRows[0]);
    EXPECT_EQ(d.Text(IDOK), S(IDS_NEXT_BUTTON));
    EXPECT_TRUE(d.Visible(IDOK) && d.Visible(IDCANCEL));
    Shoot(L"1-start");

    // Indexed by page number. Entry 0 keeps the numbers in step; the loop starts at 1 because the
    // start page has been shot already.
    const wchar_t* names[] = {L"1-start", L"2-file-selection", L"3-printer-settings",
                              L"4-save-and-print"};
    for (int page = 1; page <= 3; ++page) {
        ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, page)) << "Next to page " << page;
        if (page == 1) {
            EXPECT_FALSE(d.Enabled(IDOK)) << "Next waits for the job's first entry";
            AddPlansFolder();
        }
        EXPECT_EQ(d.ButtonRow(), kButtonRows[page]) << "page " << page;
        // Next and Finish are the same button, IDOK, with another text: on page 3 it reads Finish,
        // on pages 1 and 2 Next.
        EXPECT_EQ(d.Text(IDOK), S(page == 3 ? IDS_FINISH_BUTTON : IDS_NEXT_BUTTON))
            << "page " << page;
        EXPECT_TRUE(d.Enabled(IDOK) && d.Enabled(IDCANCEL));
        Shoot(names[page]);
    }
    EXPECT_FALSE(d.Checked(IDC_OPEN_LOG)) << "the log box starts unchecked";

    // Back from the last page gives Next its text again before switching;
    // Back from page 2 leaves it.
    ASSERT_TRUE(d.ClickAndWaitForPage(IDC_BACK, 2));
    EXPECT_EQ(d.Text(IDOK), S(IDS_NEXT_BUTTON));
    EXPECT_EQ(d.ButtonRow(), kButtonRows[2]);
    ASSERT_TRUE(d.ClickAndWaitForPage(IDC_BACK, 1));
    EXPECT_EQ(d.Text(IDOK), S(IDS_NEXT_BUTTON));
    EXPECT_EQ(d.ButtonRow(), kButtonRows[1]);
    ASSERT_TRUE(d.ClickAndWaitForPage(IDC_BACK, 0));
    EXPECT_EQ(d.ButtonRow(), kButtonRows[0]);
    // No entry is added this time. Next can leave page 1 only if the folder added on the first
    // pass is still in the job after going back to the start.
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 1));
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 2));
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 3));
    EXPECT_EQ(d.Text(IDOK), S(IDS_FINISH_BUTTON));

    // Cancel of a job never saved first offers to save it (No here), then
    // asks; Cancel to the question keeps the wizard where it was.
    const auto cancelQuestion = [&] {
        // A lambda that returns a Box cannot use ASSERT, which needs a void function. A failure on
        // the way comes back as an empty box, whose null window makes the caller's next assertion
        // or Answer fail.
        d.Click(IDCANCEL);
        Box save = d.WaitForBox();
        EXPECT_EQ(save.text, S(IDS_SAVE_NEW_JOB));
        // Answer returns when the first box is gone. Without that wait the next WaitForBox could
        // find the save box again and take it for the question.
        if (!d.Answer(save, IDNO)) return Box{};
        return d.WaitForBox();
    };
    Box question = cancelQuestion();
    ASSERT_NE(question.window, nullptr);
    EXPECT_EQ(question.caption, S(IDS_CAPTION));
    EXPECT_EQ(question.text, S(IDS_CANCEL_WIZARD));
    // The order is the one in which WaitForBox looks for buttons: OK, Cancel, Yes, No. It is not
    // the order on the screen, so a box with Yes, No and Cancel is expected elsewhere as IDCANCEL,
    // IDYES, IDNO.
    EXPECT_EQ(question.buttons, (std::vector<int>{IDOK, IDCANCEL}));
    Shoot(L"cancel-question", question.window);
    ASSERT_TRUE(d.Answer(question, IDCANCEL));
    // To succeed, this check has to wait out its whole time, so the number given is added to the
    // length of every passing run.
    EXPECT_TRUE(d.NoBoxWithin(300ms));
    EXPECT_TRUE(d.WizardOpen());
    EXPECT_EQ(d.CurrentPage(), 3);

    // OK to the question ends the wizard; nothing prints.
    question = cancelQuestion();
    ASSERT_TRUE(d.Answer(question, IDOK));
    EXPECT_TRUE(d.WaitForWizardClosed());
    // The record holds 0 for a call that ended without printing and 1 for one that handed a job
    // over.
    EXPECT_EQ(host_->WaitForShowResult(), L"0");
    EXPECT_TRUE(host_->LinesAfter(L"print ").empty());
    EXPECT_TRUE(::IsWindow(host_->window())) << "the host's window stays";
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleFlowTest, ::testing::Values(L"en-US", L"de-DE"),
                         [](const auto& info) {
                             // Googletest allows only letters, digits and underscores in these
                             // names, so the hyphen has to go. Any value other than en-US is named
                             // deDE; a third locale needs a branch of its own, because names
                             // within a suite must differ.
                             return info.param == L"en-US" ? std::string("enUS")
                                                           : std::string("deDE");
                         });

// Runs in one locale. Flows whose messages are checked in German too belong in LocaleJobFlowTest.
class JobFlowTest : public HostedWizardTest {
  protected:
    void SetUp() override { Start(L"en-US"); }
};

TEST_F(JobFlowTest, AnUnchangedSavedJobFinishesWithoutAQuestionAndHandsItsPathOver) {
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Tower.sheaf", L"Bridge.sheafx"}));
    OpenJobFromSelectionPage(jobPath_);
    auto& d = *driver_;
    ASSERT_TRUE(d.WaitForPage(2)) << "a job with entries moves on to the printer settings";
    EXPECT_EQ(d.ButtonRow(), kButtonRows[2]);
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 3));

    // Finish leads to no further page, so the click is sent alone and the closing of the frame is
    // awaited instead.
    d.Click(IDOK);
    EXPECT_TRUE(d.WaitForWizardClosed());
    EXPECT_EQ(host_->WaitForShowResult(), L"1");
    // The frame is gone by now and can own nothing, so the search is for a box owned by the host's
    // window.
    EXPECT_TRUE(d.NoBoxWithin(0ms, host_->window()));
    // Printing runs apart from the call that started it: the result 1 can be there before the
    // print has been recorded, so the lines are awaited and not read at once.
    ASSERT_TRUE(e2e::WaitUntil([&] { return host_->HasLine(L"printDone"); }))
        << "the printing instance ran and found the shared record";
    // Comparing with a list of one path checks two things together: a second print would make the
    // list longer, and a changed path would make it differ.
    EXPECT_EQ(host_->LinesAfter(L"print "), std::vector<std::wstring>{jobPath_})
        << "started once, with the job's path as it stands";
    EXPECT_TRUE(::IsWindow(host_->window()));
}

TEST_F(JobFlowTest, OpeningAFileThatIsNotAJobFileDoesNothing) {
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Tower.sheaf"}));
    const std::wstring notes = folder_ + L"\\notes.txt";
    // The same text as the emptied job in the next test, but under a .txt name. Here the wizard
    // ignores the file without a word; there, under the job's own .bpj name, it reports it.
    e2e::WriteFileBytes(notes, "<configuration_file/>\n");
    OpenJobFromSelectionPage(jobPath_);
    auto& d = *driver_;
    ASSERT_TRUE(d.WaitForPage(2));
    // Opening moved the wizard on to page 2, but the Open button shows on page 1 only, as
    // kButtonRows has it.
    ASSERT_TRUE(d.ClickAndWaitForPage(IDC_BACK, 1));

    // True here means only that the dialog closed. That the file was ignored is shown by the
    // checks that follow.
    ASSERT_TRUE(d.OpenJob(notes));
    EXPECT_TRUE(d.NoBoxWithin(1s)) << "no message";
    EXPECT_EQ(d.CurrentPage(), 1);
    EXPECT_EQ(d.ButtonRow(), kButtonRows[1]);

    // The job is still the one opened before: it finishes without a question
    // and prints from its own file.
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 2));
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 3));
    d.Click(IDOK);
    EXPECT_TRUE(d.WaitForWizardClosed());
    EXPECT_EQ(host_->WaitForShowResult(), L"1");
    ASSERT_TRUE(e2e::WaitUntil([&] { return !host_->LinesAfter(L"print ").empty(); }));
    EXPECT_EQ(host_->LinesAfter(L"print "), std::vector<std::wstring>{jobPath_});
    ::DeleteFileW(notes.c_str());
}

// The job's own file now holds no entries (another program emptied it); the
// user declines to save the job over it and opens it again: the page shows
// the emptied job, and Next no longer leads on to printing nothing.
TEST_F(JobFlowTest, AJobReadAgainFromItsEmptiedFileEmptiesTheListAndStopsNext) {
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Tower.sheaf", L"Bridge.sheaf"}));
    OpenJobFromSelectionPage(jobPath_);
    auto& d = *driver_;
    ASSERT_TRUE(d.WaitForPage(2));
    ASSERT_TRUE(d.ClickAndWaitForPage(IDC_BACK, 1));
    // The list belongs to another process. Asking for its item count passes no pointers, so a
    // plain SendMessage works across the process boundary.
    HWND list = ::GetDlgItem(d.Page(1), IDC_JOB_LIST);
    ASSERT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
    e2e::WriteFileBytes(jobPath_, "<configuration_file/>\n");

    // OpenJob would not do here: it expects the file dialog straight after the click, while a job
    // that differs from its file brings up the question first.
    d.Click(IDC_OPEN_JOB);
    Box question = d.WaitForBox();
    ASSERT_EQ(question.buttons, (std::vector<int>{IDCANCEL, IDYES, IDNO}));
    ASSERT_TRUE(d.Answer(question, IDNO));
    ASSERT_TRUE(d.ChooseFile(d.WaitForFileDialog(), jobPath_));
    // The message and the emptied list go together: the file is reported as no job file, and still
    // the two old rows are gone afterwards.
    Box notAJob = d.WaitForBox();
    ASSERT_NE(notAJob.window, nullptr);
    EXPECT_EQ(notAJob.text, S(IDS_NOT_A_JOB_FILE));
    ASSERT_TRUE(d.Answer(notAJob, IDOK));

    EXPECT_EQ(d.CurrentPage(), 1);
    EXPECT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0) << "the list shows the job";
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d.frame(), IDOK))) << "Next";
    // The No given above must leave the disk alone; had the old job been saved, its two entries
    // would be back in the file.
    EXPECT_EQ(e2e::ReadFileBytes(jobPath_), "<configuration_file/>\n");
}

TEST_F(JobFlowTest, AJobWithMissingDocumentsIsReportedOnceAfterItOpens) {
    // The job lists two documents, and one of them is deleted from the folder before the job is
    // opened.
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Tower.sheaf", L"Gone.sheaf"}));
    ::DeleteFileW((folder_ + L"\\Gone.sheaf").c_str());
    OpenJobFromSelectionPage(jobPath_);
    auto& d = *driver_;

    Box report = d.WaitForBox();
    ASSERT_NE(report.window, nullptr);
    // Read once, without waiting, on purpose: the page must already have changed at the moment the
    // report is up.
    EXPECT_EQ(d.CurrentPage(), 2) << "the report follows the move to the printer settings";
    EXPECT_EQ(report.caption, S(IDS_CAPTION));
    EXPECT_NE(report.text.find(L"Gone.sheaf"), std::wstring::npos);
    // The report names what is missing and must not list the document that is there.
    EXPECT_EQ(report.text.find(L"Tower.sheaf"), std::wstring::npos);
    EXPECT_EQ(report.buttons, std::vector<int>{IDOK});
    Shoot(L"missing-documents-report", report.window);
    ASSERT_TRUE(d.Answer(report, IDOK));

    EXPECT_TRUE(d.NoBoxWithin(1s));
    ASSERT_TRUE(d.ClickAndWaitForPage(IDC_BACK, 1));
    EXPECT_TRUE(d.NoBoxWithin(1s)) << "going back does not report again";
}

class LocaleJobFlowTest : public HostedWizardTest,
                          public ::testing::WithParamInterface<std::wstring> {
  protected:
    void SetUp() override { Start(GetParam()); }
};

// The job opens well and its file is spoiled only afterwards, on the last page. Finish must notice
// this, report it and print nothing, and the wizard stays where it was.
TEST_P(LocaleJobFlowTest, AJobWhoseFileCanNoLongerBeReadKeepsTheWizardOpenWithAMessage) {
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Tower.sheaf"}));
    OpenJobFromSelectionPage(jobPath_);
    auto& d = *driver_;
    ASSERT_TRUE(d.WaitForPage(2));
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 3));
    e2e::WriteFileBytes(jobPath_, "this is no job file");

    d.Click(IDOK);
    Box message = d.WaitForBox();
    ASSERT_NE(message.window, nullptr);
    EXPECT_EQ(message.caption, S(IDS_CAPTION));
    EXPECT_EQ(message.text, S(IDS_NOT_A_JOB_FILE));
    EXPECT_EQ(message.buttons, std::vector<int>{IDOK});
    Shoot(L"unreadable-job-message", message.window);
    ASSERT_TRUE(d.Answer(message, IDOK));
    EXPECT_TRUE(d.NoBoxWithin(500ms));
    EXPECT_TRUE(d.WizardOpen());
    EXPECT_EQ(d.CurrentPage(), 3);
    EXPECT_TRUE(host_->LinesAfter(L"print ").empty());
}

// A job printed from a temporary file is no longer saved anywhere: the next
// call deletes that file and starts with the job's entries and no file, so
// finishing asks whether to save it.
TEST_P(LocaleJobFlowTest, ANeverSavedJobIsSavedAsTheUserAnswers) {
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Tower.sheaf"}));
    OpenJobFromSelectionPage(jobPath_);
    auto& d = *driver_;
    ASSERT_TRUE(d.WaitForPage(2));
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 3));
    // Written again while the job is open, so that Finish finds a difference and asks. Answering
    // No to that is what makes the job print from a temporary file.
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Tower.sheaf"}, 4));
    d.Click(IDOK);
    Box changed = d.WaitForBox();
    ASSERT_TRUE(d.Answer(changed, IDNO)) << "printed from a temporary file";
    ASSERT_TRUE(d.WaitForWizardClosed());
    ASSERT_TRUE(e2e::WaitUntil([&] { return host_->LinesAfter(L"print ").size() == 1; }));
    const std::wstring firstTemporary = host_->LinesAfter(L"print ")[0];
    // The print's monitor deletes its temporary file when the print ends.
    ASSERT_TRUE(e2e::WaitUntil([&] { return host_->HasLine(L"callback"); }));
    EXPECT_TRUE(e2e::ReadFileBytes(firstTemporary).empty()) << "the temporary file is deleted";

    host_->Show();
    // The second call opens a new frame. WaitForWizard replaces the handle in the driver; the old
    // one names a window that no longer exists.
    ASSERT_NE(d.WaitForWizard(), nullptr);
    // The page of a job without a file starts empty; the user adds again.
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 1));
    {
        // The block ends this page driver before AddPlansFolder makes its own for the same page.
        e2e::SelectionPageDriver page(d, host_->processId());
        EXPECT_EQ(page.Rows(), 0);
    }
    AddPlansFolder();
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 2));
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 3));

    // Cancel stays.
    d.Click(IDOK);
    Box question = d.WaitForBox();
    ASSERT_NE(question.window, nullptr);
    EXPECT_EQ(question.caption, S(IDS_CAPTION));
    EXPECT_EQ(question.text, S(IDS_SAVE_NEW_JOB));
    EXPECT_EQ(question.buttons, (std::vector<int>{IDCANCEL, IDYES, IDNO}));
    Shoot(L"never-saved-question", question.window);
    ASSERT_TRUE(d.Answer(question, IDCANCEL));
    EXPECT_TRUE(d.NoBoxWithin(300ms));
    EXPECT_EQ(d.CurrentPage(), 3);

    // Yes with the save dialog cancelled stays.
    d.Click(IDOK);
    // The same question must come up again: neither Cancel nor a cancelled save dialog may have
    // given the job a file.
    question = d.WaitForBox();
    ASSERT_TRUE(d.Answer(question, IDYES));
    HWND save = d.WaitForFileDialog();
    ASSERT_NE(save, nullptr);
    ::PostMessageW(::GetDlgItem(save, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !::IsWindow(save); }));
    EXPECT_TRUE(d.NoBoxWithin(300ms));
    EXPECT_TRUE(d.WizardOpen());
    EXPECT_EQ(d.CurrentPage(), 3);

    // No writes a temporary file, which prints.
    d.Click(IDOK);
    question = d.WaitForBox();
    ASSERT_TRUE(d.Answer(question, IDNO));
    EXPECT_TRUE(d.WaitForWizardClosed());
    // The number picks the call: 1 is the first result in the record, 2 the second. The first call
    // left its own 1 there, so without the number the wrong result could be read.
    EXPECT_EQ(host_->WaitForShowResult(2), L"1");
    // The record keeps the lines of both calls, so the second print makes two lines and its path
    // is at index 1.
    ASSERT_TRUE(e2e::WaitUntil([&] { return host_->LinesAfter(L"print ").size() == 2; }));
    const std::wstring secondTemporary = host_->LinesAfter(L"print ")[1];
    EXPECT_NE(secondTemporary, jobPath_);
    EXPECT_FALSE(e2e::ReadFileBytes(secondTemporary).empty()) << "the temporary file was written";
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleJobFlowTest, ::testing::Values(L"en-US", L"de-DE"),
                         [](const auto& info) {
                             return info.param == L"en-US" ? std::string("enUS")
                                                           : std::string("deDE");
                         });

// A host that calls ShowBatchPrintUI again from a message it handles while
// the wizard runs gets false at once; the running wizard goes on.
TEST_F(JobFlowTest, ShowBatchPrintUICalledAgainWhileTheWizardRunsReturnsFalseAtOnce) {
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Tower.sheaf"}));
    // Start has already made one call, and its wizard is open. This one reaches the host while
    // that first call is still running.
    host_->Show();
    // Results are numbered in the order in which the calls return. The second call comes back
    // first, so its 0 is result 1, and the wizard's own 1 is result 2 further down.
    EXPECT_EQ(host_->WaitForShowResult(1), L"0");
    auto& d = *driver_;
    EXPECT_TRUE(d.WizardOpen());
    int frames = 0;
    // The test function returns false for each window, so the search does not stop at the first
    // wizard and the count takes in any other. The handle returned is null and of no use here.
    d.FindTopLevel([&](HWND w) {
        if (::GetDlgItem(w, IDC_PAGE_AREA) != nullptr) ++frames;
        return false;
    });
    EXPECT_EQ(frames, 1) << "one wizard over the job";

    OpenJobFromSelectionPage(jobPath_);
    ASSERT_TRUE(d.WaitForPage(2));
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 3));
    d.Click(IDOK);
    EXPECT_TRUE(d.WaitForWizardClosed());
    EXPECT_EQ(host_->WaitForShowResult(2), L"1") << "the first call prints";
    EXPECT_EQ(host_->LinesAfter(L"show "), (std::vector<std::wstring>{L"0", L"1"}));
}

TEST_F(JobFlowTest, SavingUnderAnotherNameMakesThatFileTheJobsFileForPrinting) {
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Tower.sheaf"}));
    const std::wstring copy = folder_ + L"\\saved copy.bpj";
    ::DeleteFileW(copy.c_str());
    OpenJobFromSelectionPage(jobPath_);
    auto& d = *driver_;
    ASSERT_TRUE(d.WaitForPage(2));
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 3));

    d.Click(IDC_SAVE_JOB);
    ASSERT_TRUE(d.ChooseFile(d.WaitForFileDialog(), copy));
    // The dialog closes before the file need be written, so the copy is awaited until it has
    // content and only then compared.
    ASSERT_TRUE(e2e::WaitUntil([&] { return !e2e::ReadFileBytes(copy).empty(); }));
    EXPECT_EQ(e2e::ReadFileBytes(copy), e2e::ReadFileBytes(jobPath_)) << "the same job";
    EXPECT_EQ(d.CurrentPage(), 3) << "saving stays on the page";
    EXPECT_TRUE(d.WizardOpen());

    d.Click(IDOK);
    EXPECT_TRUE(d.WaitForWizardClosed()) << "the job equals its new file: no question";
    ASSERT_TRUE(e2e::WaitUntil([&] { return !host_->LinesAfter(L"print ").empty(); }));
    // The path of the copy, not the one the job was opened from: saving has moved the job to its
    // new file.
    EXPECT_EQ(host_->LinesAfter(L"print "), std::vector<std::wstring>{copy});
    ::DeleteFileW(copy.c_str());
}

// After a job printed from its file, the next call reads that file again
// (else the job would differ from the file and the wizard would ask).
TEST_F(JobFlowTest, TheNextCallStartsWithTheJobPrintedLast) {
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Tower.sheaf"}));
    OpenJobFromSelectionPage(jobPath_);
    auto& d = *driver_;
    ASSERT_TRUE(d.WaitForPage(2));
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 3));
    d.Click(IDOK);
    ASSERT_TRUE(d.WaitForWizardClosed());
    ASSERT_EQ(host_->WaitForShowResult(1), L"1");
    // The file changes between the calls; read again, the job equals it.
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Tower.sheaf", L"Bridge.sheaf"}));

    host_->Show();
    ASSERT_NE(d.WaitForWizard(), nullptr);
    // Page 1 lets Next through without adding anything, because the entries came from the job's
    // file.
    for (int page = 1; page <= 3; ++page) ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, page));
    d.Click(IDOK);
    EXPECT_TRUE(d.WaitForWizardClosed()) << "the job read again equals its file";
    EXPECT_EQ(host_->WaitForShowResult(2), L"1");
    ASSERT_TRUE(e2e::WaitUntil([&] { return host_->LinesAfter(L"print ").size() == 2; }));
    EXPECT_EQ(host_->LinesAfter(L"print "), (std::vector<std::wstring>{jobPath_, jobPath_}));
}

TEST_F(JobFlowTest, AFailedSaveOverAChangedJobsFileIsReportedAndKeepsTheWizardOpen) {
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Tower.sheaf", L"Bridge.sheaf"}));
    OpenJobFromSelectionPage(jobPath_);
    auto& d = *driver_;
    ASSERT_TRUE(d.WaitForPage(2));
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 3));
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Tower.sheaf"}, 2));
    // The bytes as the other program left them, kept to show at the end that the failed save has
    // not cut or emptied the file.
    const std::string edited = e2e::ReadFileBytes(jobPath_);
    // Another program keeps the file open for reading: it can be compared,
    // but not replaced.
    HANDLE reader = ::CreateFileW(jobPath_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure with this value and not with null. The handle shares reading
    // only, so while it is open others can read the file but not write to it, delete it or put
    // another in its place.
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);

    d.Click(IDOK);
    Box question = d.WaitForBox();
    ASSERT_EQ(question.buttons, (std::vector<int>{IDCANCEL, IDYES, IDNO}))
        << "the changed question";
    ASSERT_TRUE(d.Answer(question, IDYES));
    Box failure = d.WaitForBox();
    ASSERT_NE(failure.window, nullptr) << "the failed save is reported";
    // The wizard adds the path in parentheses on a line of its own, with a carriage return and a
    // line feed between.
    EXPECT_EQ(failure.text, S(IDS_JOB_SAVE_FAILED) + L"\r\n(" + jobPath_ + L")");
    ASSERT_TRUE(d.Answer(failure, IDOK));
    EXPECT_TRUE(d.NoBoxWithin(500ms));
    EXPECT_TRUE(d.WizardOpen()) << "never reported as success";
    EXPECT_EQ(d.CurrentPage(), 3);
    EXPECT_TRUE(host_->LinesAfter(L"print ").empty());
    ::CloseHandle(reader);
    EXPECT_EQ(e2e::ReadFileBytes(jobPath_), edited) << "the file on disk is whole";
}

// A job opened read-only and changed on disk, answered Yes: the save dialog
// refuses the job's own file; what happens next depends on the dialog.
class ReadOnlyJobFlowTest : public JobFlowTest {
  protected:
    // Opens the job read-only, changes its file on disk and answers Yes to
    // the finishing question; returns the save dialog.
    HWND FinishChangedReadOnlyJob() {
        // Returns a window, so it cannot use ASSERT; a step that fails gives null, and each test
        // asserts on the result before it goes on.
        writer_.Write(jobPath_, folder_, {L"Tower.sheaf", L"Bridge.sheaf"});
        auto& d = *driver_;
        // The steps run from left to right, and the first to fail keeps the rest from running. The
        // true given to OpenJob checks the read-only box in the open dialog.
        if (!d.ClickAndWaitForPage(IDOK, 1) || !d.OpenJob(jobPath_, true) || !d.WaitForPage(2) ||
            !d.ClickAndWaitForPage(IDOK, 3))
            return nullptr;
        writer_.Write(jobPath_, folder_, {L"Tower.sheaf"}, 2);
        edited_ = e2e::ReadFileBytes(jobPath_);
        d.Click(IDOK);
        Box question = d.WaitForBox();
        if (question.window == nullptr || !d.Answer(question, IDYES)) return nullptr;
        return d.WaitForFileDialog();
    }
    // What the file held when Finish was clicked; tests compare with it to show that the wizard
    // wrote nothing into the file.
    std::string edited_;
};

TEST_F(ReadOnlyJobFlowTest,
       TheSaveDialogRefusesTheJobsFileAndCancellingItPrintsTheFileAsLastSaved) {
    auto& d = *driver_;
    HWND save = FinishChangedReadOnlyJob();
    ASSERT_NE(save, nullptr) << "Yes opens the save dialog";
    // ChooseFile would wait for the dialog to close, but this name is refused and the dialog
    // stays, so the name is only typed and confirmed.
    d.TypeAndConfirm(save, jobPath_);
    // The refusal belongs to the save dialog. A search without an owner looks for boxes of the
    // frame and would miss it.
    Box refusal = d.WaitForBox(save);
    ASSERT_NE(refusal.window, nullptr);
    EXPECT_EQ(refusal.text, S(IDS_READONLY_JOB) + L"\r\n(" + jobPath_ + L")");
    Shoot(L"readonly-job-refusal", refusal.window);
    ASSERT_TRUE(d.Answer(refusal, IDOK));
    EXPECT_TRUE(::IsWindow(save)) << "the dialog stays for another name";

    ::PostMessageW(::GetDlgItem(save, IDCANCEL), BM_CLICK, 0, 0);
    // This differs from a job that has no file, where cancelling the save dialog keeps the wizard
    // open. Here a file exists that can be printed, so the run goes on with it.
    EXPECT_TRUE(d.WaitForWizardClosed()) << "a cancelled dialog still closes the wizard";
    EXPECT_EQ(host_->WaitForShowResult(), L"1");
    ASSERT_TRUE(e2e::WaitUntil([&] { return !host_->LinesAfter(L"print ").empty(); }));
    EXPECT_EQ(host_->LinesAfter(L"print "), std::vector<std::wstring>{jobPath_});
    EXPECT_EQ(e2e::ReadFileBytes(jobPath_), edited_) << "printed as last saved";
}

// The mark stays with the file for the module's lifetime: the next call
// reads the same file again as opened read-only, and Yes to saving its
// changes asks for another file again instead of writing over it.
TEST_F(ReadOnlyJobFlowTest, TheNextCallReadsTheFileAgainReadOnly) {
    auto& d = *driver_;
    HWND save = FinishChangedReadOnlyJob();
    ASSERT_NE(save, nullptr);
    ::PostMessageW(::GetDlgItem(save, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(d.WaitForWizardClosed());
    ASSERT_EQ(host_->WaitForShowResult(1), L"1");

    host_->Show();
    ASSERT_NE(d.WaitForWizard(), nullptr);
    EXPECT_EQ(e2e::ReadFileBytes(jobPath_), edited_) << "reading it again writes nothing";
    // The file is changed after the wizard has read it. Otherwise the job would equal its file and
    // Finish would close without a question.
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Tower.sheaf"}, 3));
    const std::string changedAgain = e2e::ReadFileBytes(jobPath_);
    for (int page = 1; page <= 3; ++page) ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, page));
    d.Click(IDOK);
    Box question = d.WaitForBox();
    ASSERT_NE(question.window, nullptr) << "the job differs from its file";
    ASSERT_TRUE(d.Answer(question, IDYES));
    HWND again = d.WaitForFileDialog();
    ASSERT_NE(again, nullptr) << "Yes asks for another file";
    ::PostMessageW(::GetDlgItem(again, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_TRUE(d.WaitForWizardClosed());
    EXPECT_EQ(host_->WaitForShowResult(2), L"1");
    // Compared with the latest change and not with edited_, which holds an earlier state of the
    // file.
    EXPECT_EQ(e2e::ReadFileBytes(jobPath_), changedAgain) << "the file is not written over";
}

TEST_F(ReadOnlyJobFlowTest, ASaveThatFailsIsReportedAndKeepsTheWizardOpenWithNothingPrinted) {
    auto& d = *driver_;
    // Another job file, held open by another program, so it cannot be replaced.
    const std::wstring locked = folder_ + L"\\locked.bpj";
    // Locked before the job is finished, so that the save to this name has to fail. The content
    // does not matter; the file only has to exist.
    e2e::WriteFileBytes(locked, "x");
    HANDLE holder = ::CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    HWND save = FinishChangedReadOnlyJob();
    ASSERT_NE(save, nullptr);
    d.TypeAndConfirm(save, locked);
    // The dialog asks before it overwrites the other file.
    Box overwrite = d.WaitForBox(save);
    // Not asserted, since the system's dialog decides whether it asks. If it does, Yes lets the
    // save go ahead and fail in the wizard, which is what the test is after.
    if (overwrite.window != nullptr) d.Answer(overwrite, IDYES);

    // The save dialog is done, so this box is owned by the frame and found without naming an
    // owner.
    Box failure = d.WaitForBox();
    ASSERT_NE(failure.window, nullptr) << "the failed save is reported";
    EXPECT_EQ(failure.text, S(IDS_JOB_SAVE_FAILED) + L"\r\n(" + locked + L")");
    ASSERT_TRUE(d.Answer(failure, IDOK));
    EXPECT_TRUE(d.NoBoxWithin(500ms));
    EXPECT_TRUE(d.WizardOpen()) << "never reported as success";
    EXPECT_EQ(d.CurrentPage(), 3);
    EXPECT_TRUE(host_->LinesAfter(L"print ").empty());
    // No result at all, not even a 0: the call is still running, because the wizard is still open.
    EXPECT_EQ(host_->LinesAfter(L"show ").size(), 0u);
    ::CloseHandle(holder);
    ::DeleteFileW(locked.c_str());
}

// The job's file is edited on disk after the job was opened; the finishing
// question is answered as given.
struct ChangedCase {
    const wchar_t* locale;
    // The ID of the button to press, IDYES, IDNO or IDCANCEL. The test also chooses by it which
    // outcome to check.
    int answer;
    // Ends the test's name and is what PrintTo shows, so it must be unique in the suite and free
    // of spaces and hyphens.
    const char* name;
};

// Googletest finds this function by its name and parameter type. Without it, a failing case would
// be shown as the raw bytes of the struct.
void PrintTo(const ChangedCase& c, std::ostream* out) { *out << c.name; }

class ChangedJobFlowTest : public HostedWizardTest,
                           public ::testing::WithParamInterface<ChangedCase> {
  protected:
    void SetUp() override { Start(GetParam().locale); }
};

TEST_P(ChangedJobFlowTest, TheFinishingQuestionDecidesWhatPrints) {
    const ChangedCase& c = GetParam();
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Tower.sheaf", L"Bridge.sheaf"}));
    // The job as the wizard has it in memory. Yes must bring exactly these bytes back into the
    // file, and No must put them into the temporary one.
    const std::string opened = e2e::ReadFileBytes(jobPath_);
    OpenJobFromSelectionPage(jobPath_);
    auto& d = *driver_;
    ASSERT_TRUE(d.WaitForPage(2));
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 3));
    // Someone else changes the job's file meanwhile.
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Tower.sheaf"}, 3));
    const std::string edited = e2e::ReadFileBytes(jobPath_);
    // Guards the test itself: if both versions had the same bytes, no question would come and the
    // failure below would mislead.
    ASSERT_NE(opened, edited);

    d.Click(IDOK);
    Box question = d.WaitForBox();
    ASSERT_NE(question.window, nullptr);
    EXPECT_EQ(question.caption, S(IDS_CAPTION));
    // The path stands in the middle of the sentence, so the text is kept as two strings, one
    // before it and one after, joined by spaces.
    EXPECT_EQ(question.text,
              S(IDS_JOB_CHANGED_BEFORE) + L" " + jobPath_ + L" " + S(IDS_JOB_CHANGED_AFTER));
    EXPECT_EQ(question.buttons, (std::vector<int>{IDCANCEL, IDYES, IDNO}));
    // Only the Cancel cases take the picture, one in each locale. The three English cases share
    // one box, so a shot from each would show the same.
    if (c.answer == IDCANCEL) Shoot(L"changed-job-question", question.window);
    ASSERT_TRUE(d.Answer(question, c.answer));

    if (c.answer == IDCANCEL) {
        EXPECT_TRUE(d.NoBoxWithin(500ms));
        EXPECT_TRUE(d.WizardOpen());
        EXPECT_EQ(d.CurrentPage(), 3);
        EXPECT_EQ(e2e::ReadFileBytes(jobPath_), edited) << "the file is left alone";
        EXPECT_TRUE(host_->LinesAfter(L"print ").empty());
        return;
    }
    EXPECT_TRUE(d.WaitForWizardClosed());
    EXPECT_EQ(host_->WaitForShowResult(), L"1");
    ASSERT_TRUE(e2e::WaitUntil([&] { return !host_->LinesAfter(L"print ").empty(); }));
    const std::vector<std::wstring> printed = host_->LinesAfter(L"print ");
    // Asserted before the first entry is used, and it also shows that the job was not printed
    // twice.
    ASSERT_EQ(printed.size(), 1u);
    if (c.answer == IDYES) {
        EXPECT_EQ(printed[0], jobPath_);
        EXPECT_EQ(e2e::ReadFileBytes(jobPath_), opened) << "the job is saved over its file";
    } else {
        EXPECT_NE(printed[0], jobPath_) << "the job prints from a temporary file";
        // Takes the last four characters: a name like "week plan.bpj" has 13, so the part from
        // index 9 is ".bpj".
        EXPECT_EQ(printed[0].substr(printed[0].size() - 4), L".bpj");
        EXPECT_EQ(e2e::ReadFileBytes(printed[0]), opened) << "which holds the job as it is";
        EXPECT_EQ(e2e::ReadFileBytes(jobPath_), edited) << "the job's file is left alone";
    }
}

// The three English cases cover the three outcomes. The German one is there for the wording of the
// question and its picture, so one answer is enough.
INSTANTIATE_TEST_SUITE_P(Answers, ChangedJobFlowTest,
                         ::testing::Values(ChangedCase{L"en-US", IDYES, "Yes"},
                                           ChangedCase{L"en-US", IDNO, "No"},
                                           ChangedCase{L"en-US", IDCANCEL, "Cancel"},
                                           ChangedCase{L"de-DE", IDCANCEL, "CancelGerman"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The frame at 120 DPI: its dialog units grow with the system font, while
// the page texts keep the pixel sizes of their fonts.
TEST(HighDpiFlowTest, TheFrameGrowsWithTheSystemDpi) {
    // Each measurement starts a host of its own, because a process keeps the system DPI it started
    // with. A failure gives 0, written as 0L since all returns of the lambda must have the same
    // type, long; the checks at the end catch it.
    auto frameWidth = [](const wchar_t* shot) {
        e2e::HostProcess host(TempFolder() + L"sbp-e2e-record.txt");
        if (!host.ready()) return 0L;
        e2e::WizardDriver driver(host.processId());
        host.Show();
        if (driver.WaitForWizard() == nullptr || !driver.WaitForPage(0)) return 0L;
        // Waits for the frame to be drawn, since the screenshot copies what is on the screen.
        EXPECT_TRUE(win32test::WaitUntilPainted(driver.frame()));
        RECT rect{};
        ::GetWindowRect(driver.frame(), &rect);
        if (shot != nullptr) {
            const std::wstring folder = win32test::ExecutableFolder() + L"..\\screenshots";
            ::CreateDirectoryW(folder.c_str(), nullptr);
            ::CreateDirectoryW((folder + L"\\en-US").c_str(), nullptr);
            EXPECT_TRUE(e2e::SaveScreenRect(rect, folder + L"\\en-US\\" + shot + L".png"));
        }
        driver.CloseEverything();
        host.End();
        return rect.right - rect.left;
    };
    UserValue locale(kLocaleKey, L"Locale");
    locale.SetString(L"en-US");
    const long at96 = frameWidth(nullptr);
    long at120 = 0;
    {
        // The block limits how long the setting lasts: it ends before the third measurement, which
        // must give the normal width again.
        UserValue dpi(kDesktopKey, L"LogPixels");
        dpi.SetDword(120);
        at120 = frameWidth(L"1-start-120dpi");
    }
    ASSERT_GT(at96, 0);
    // 120 DPI is 1.25 times 96, while the test asks only for more than 1.1 times, which leaves
    // room for rounding and fixed borders. At a width of 500, anything above 550 passes and full
    // growth would give 625.
    EXPECT_GT(at120, at96 * 11 / 10) << "96 DPI: " << at96 << ", 120 DPI: " << at120;
    EXPECT_EQ(frameWidth(nullptr), at96) << "the setting is put back";
}

// The file selection page in a whole run: real Sheaf documents in a folder
// of the user's Documents, opened by the viewer control registered in the
// prefix, reached through the tree as a user reaches them.
class SelectionFlowTest : public HostedWizardTest,
                          public ::testing::WithParamInterface<std::wstring> {
  protected:
    void SetUp() override {
        RegisterViewerControl();
        Start(GetParam());
        // An ASSERT in the two calls above ends only that call. Without this return, the lines
        // below would use a driver that may not have been made.
        if (HasFatalFailure()) return;
        // Two sheets of 420 by 297 mm. The adding test expects these numbers in the list as "420.0
        // x 297.0 mm" and a count of 2 sheets.
        SheafDocument a3;
        for (int i = 0; i < 2; ++i) {
            SheafSheet sheet;
            sheet.paper = SheafPaper{420, 297, kSheafUnitsMillimetres};
            a3.sheets.push_back(sheet);
        }
        SheafDocument letter;
        SheafSheet sheet;
        // Given in inches, so that the list has to show another unit: 8.5 x 11.0 with the locale's
        // word for inches.
        sheet.paper = SheafPaper{8.5, 11, kSheafUnitsInches};
        letter.sheets.push_back(sheet);
        std::string error;
        // Replaces the empty file Start put there. With the second document the folder holds two,
        // which is the count its row must show.
        ASSERT_TRUE(SaveSheafFile(plansFolder_ + L"\\Tower.sheaf", a3, SheafForm::kBinary, error));
        ASSERT_TRUE(
            SaveSheafFile(plansFolder_ + L"\\Bridge.sheaf", letter, SheafForm::kBinary, error));
        ASSERT_TRUE(driver_->ClickAndWaitForPage(IDOK, 1));
        page_ = std::make_unique<e2e::SelectionPageDriver>(*driver_, host_->processId());
        ASSERT_TRUE(page_->ok());
    }
    void TearDown() override {
        // Built on *driver_, which the base class destroys, so it has to go first.
        page_.reset();
        HostedWizardTest::TearDown();
    }

    // Once per test program, as a user's set-up does: per user, and machine
    // wide for Wine's class lookup.
    static void RegisterViewerControl() {
        // Becomes true only after both registrations have succeeded; if one fails, the next test
        // tries again.
        static bool registered = false;
        if (registered) return;
        // The first run calls the control's DllRegisterServer. In the second, /n leaves that out
        // and /i calls DllInstall with the word "machine". /s keeps regsvr32 from showing a
        // message box, which would hold up the test.
        for (const wchar_t* options : {L"/s", L"/s /n /i:machine"}) {
            std::wstring command =
                L"regsvr32.exe " + std::wstring(options) + L" \"" + SBP_VIEWER_CONTROL + L"\"";
            STARTUPINFOW startup{sizeof(startup)};
            PROCESS_INFORMATION process{};
            // CreateProcessW may write into its command line, so it gets the string's own writable
            // buffer and not a constant.
            ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0,
                                         nullptr, nullptr, &startup, &process));
            EXPECT_EQ(::WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
            // Starts as a failure, so that a code that could not be read is not taken for success.
            DWORD code = 1;
            ::GetExitCodeProcess(process.hProcess, &code);
            ::CloseHandle(process.hThread);
            ::CloseHandle(process.hProcess);
            ASSERT_EQ(code, 0u) << "regsvr32 " << std::string(options, options + wcslen(options));
        }
        registered = true;
    }

    // The labels from the root to the plans folder through the drive.
    std::vector<std::wstring> ThroughTheDrive() {
        std::vector<std::wstring> labels{S(IDS_TREE_COMPUTER)};
        std::wstring rest = plansFolder_;
        // Each round takes the text before the first backslash and then erases it together with
        // the backslash. The last part has none after it, so it is added once the loop has ended.
        for (std::size_t at; (at = rest.find(L'\\')) != std::wstring::npos; rest.erase(0, at + 1))
            labels.push_back(rest.substr(0, at));
        labels.push_back(rest);
        return labels;
    }
    std::vector<std::wstring> ThroughDocuments() { return {S(IDS_TREE_DOCUMENTS), kPlansFolder}; }
    // Takes the labels by value, so the list handed in stays as it was and the longer copy is
    // returned.
    static std::vector<std::wstring> Plus(std::vector<std::wstring> labels,
                                          const std::wstring& label) {
        labels.push_back(label);
        return labels;
    }

    std::unique_ptr<e2e::SelectionPageDriver> page_;
};

// One long session on page 1: two entries added together, a document reached by two ways, moves up
// and down, and removal until the list is empty. Each step builds on the rows the last one left,
// so a step put in between shifts the row numbers below it.
TEST_P(SelectionFlowTest, AddingRemovingAndMovingEntriesThroughTheTree) {
    auto& d = *driver_;
    auto& p = *page_;
    EXPECT_EQ(p.Rows(), 0);
    EXPECT_FALSE(d.Enabled(IDOK)) << "Next waits for an entry";
    EXPECT_FALSE(p.Enabled(IDC_ADD));

    // A folder and a document inside it: two entries.
    HTREEITEM folder = p.Find(ThroughDocuments());
    ASSERT_NE(folder, nullptr);
    HTREEITEM tower = p.Child(folder, L"Tower.sheaf");
    ASSERT_NE(tower, nullptr);
    ASSERT_TRUE(p.Click(folder));
    // The control key adds to the tree's selection; a plain click would replace the folder with
    // the document.
    ASSERT_TRUE(p.Click(tower, MK_CONTROL));
    EXPECT_TRUE(p.IsSelected(folder) && p.IsSelected(tower));
    EXPECT_TRUE(p.Enabled(IDC_ADD));
    ASSERT_TRUE(p.Add(2));
    EXPECT_EQ(p.Column(0), (std::vector<std::wstring>{kPlansFolder, L"Tower.sheaf"}));
    // A folder has no page size, so its cell stays empty.
    EXPECT_EQ(p.Column(1), (std::vector<std::wstring>{L"", L"420.0 x 297.0 mm"}));
    // The third column counts different things: documents for the folder, Tower and Bridge, and
    // sheets for the document, the two written in SetUp.
    EXPECT_EQ(p.Column(2), (std::vector<std::wstring>{L"2 " + S(IDS_UNIT_DOCUMENTS),
                                                      L"2 " + S(IDS_UNIT_SHEETS)}));
    EXPECT_EQ(p.SelectedRow(), 1) << "the new row is selected";
    for (int column : {1, 2})
        EXPECT_GT(p.ColumnWidth(column), p.TextWidth(p.Cell(1, column)))
            << "column " << column << " shows its text whole";
    EXPECT_EQ(p.ColumnWidth(0), 140) << "the name column keeps its width";
    EXPECT_GT(p.ColumnWidth(1), 60) << "the page size column grew";
    EXPECT_TRUE(e2e::WaitUntil([&] { return d.Enabled(IDOK); }));
    EXPECT_FALSE(p.IsSelected(folder)) << "the tree's selection is cleared";
    EXPECT_TRUE(d.NoBoxWithin(200ms));

    // One document reached through Documents and through its drive: one
    // entry.
    HTREEITEM viaDocuments = p.Find(Plus(ThroughDocuments(), L"Bridge.sheaf"));
    HTREEITEM viaDrive = p.Find(Plus(ThroughTheDrive(), L"Bridge.sheaf"));
    ASSERT_NE(viaDocuments, nullptr);
    ASSERT_NE(viaDrive, nullptr) << "through the drive";
    ASSERT_TRUE(p.Click(viaDocuments));
    ASSERT_TRUE(p.Click(viaDrive, MK_CONTROL));
    // Two tree items are selected, but the list must grow from 2 rows to 3 and not 4, since both
    // lead to the same file.
    ASSERT_TRUE(p.Add(3));
    EXPECT_EQ(p.Cell(2, 0), L"Bridge.sheaf");
    EXPECT_EQ(p.Cell(2, 1), L"8.5 x 11.0 " + S(IDS_UNIT_INCHES));
    EXPECT_TRUE(d.NoBoxWithin(200ms));
    // The same document again is no candidate.
    ASSERT_TRUE(p.Click(viaDrive));
    // Clicked through the drive, although the job may know the document by its path under
    // Documents: either way in has to be recognised as the same file.
    EXPECT_FALSE(p.Enabled(IDC_ADD));
    Shoot(L"2-file-selection-filled");

    // Move up and down keep list and job together.
    p.SelectRow(2);
    ASSERT_TRUE(e2e::WaitUntil([&] { return p.Enabled(IDC_MOVE_UP); }));
    EXPECT_FALSE(p.Enabled(IDC_MOVE_DOWN)) << "the last row";
    ASSERT_TRUE(p.Press(IDC_MOVE_UP));
    ASSERT_TRUE(e2e::WaitUntil([&] { return p.Cell(1, 0) == L"Bridge.sheaf"; }));
    EXPECT_EQ(p.Column(0),
              (std::vector<std::wstring>{kPlansFolder, L"Bridge.sheaf", L"Tower.sheaf"}));
    // The selection moves with the row. That is why the next press of Move up carries the same
    // document on to row 0 without selecting it again.
    EXPECT_EQ(p.SelectedRow(), 1);
    ASSERT_TRUE(p.Press(IDC_MOVE_UP));
    ASSERT_TRUE(e2e::WaitUntil([&] { return p.Cell(0, 0) == L"Bridge.sheaf"; }));
    EXPECT_FALSE(p.Enabled(IDC_MOVE_UP)) << "the first row";
    ASSERT_TRUE(p.Press(IDC_MOVE_DOWN));
    ASSERT_TRUE(e2e::WaitUntil([&] { return p.Cell(1, 0) == L"Bridge.sheaf"; }));

    // Removing every entry takes Next away again.
    for (int rows = 3; rows > 0; --rows) {
        ASSERT_TRUE(e2e::WaitUntil([&] { return p.Enabled(IDC_REMOVE); }));
        ASSERT_TRUE(p.Press(IDC_REMOVE));
        ASSERT_TRUE(e2e::WaitUntil([&] { return p.Rows() == rows - 1; }));
    }
    EXPECT_FALSE(p.Enabled(IDC_REMOVE));
    EXPECT_FALSE(p.Enabled(IDC_MOVE_UP));
    EXPECT_FALSE(p.Enabled(IDC_MOVE_DOWN));
    EXPECT_TRUE(e2e::WaitUntil([&] { return !d.Enabled(IDOK); })) << "no entries, no Next";
    // A removed document may be added again.
    ASSERT_TRUE(p.Click(viaDrive));
    EXPECT_TRUE(p.Enabled(IDC_ADD));
}

TEST_P(SelectionFlowTest, ASavedJobOpensOnTheNextPageAndBackShowsItsRows) {
    auto& d = *driver_;
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Tower.sheaf", L"Bridge.sheafx"}));
    // SetUp has already gone to page 1, so the job is opened directly; OpenJobFromSelectionPage
    // would press Next first.
    ASSERT_TRUE(d.OpenJob(jobPath_));
    ASSERT_TRUE(d.WaitForPage(2)) << "the printer settings page";
    ASSERT_TRUE(d.ClickAndWaitForPage(IDC_BACK, 1));
    // The rows come in the order in which the job lists its documents.
    EXPECT_EQ(page_->Column(0), (std::vector<std::wstring>{L"Tower.sheaf", L"Bridge.sheafx"}));
    EXPECT_EQ(page_->SelectedRow(), 0);
    EXPECT_TRUE(d.Enabled(IDOK));
    EXPECT_TRUE(d.NoBoxWithin(300ms));
}

TEST_P(SelectionFlowTest, AJobWithAMissingDocumentIsReportedOnce) {
    auto& d = *driver_;
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Tower.sheaf", L"Gone.sheaf"}));
    ::DeleteFileW((folder_ + L"\\Gone.sheaf").c_str());
    ASSERT_TRUE(d.OpenJob(jobPath_));
    Box report = d.WaitForBox();
    ASSERT_NE(report.window, nullptr) << "the missing document is reported";
    EXPECT_NE(report.text.find(L"Gone.sheaf"), std::wstring::npos);
    ASSERT_TRUE(d.Answer(report, IDOK));
    ASSERT_TRUE(d.WaitForPage(2));
    ASSERT_TRUE(d.ClickAndWaitForPage(IDC_BACK, 1));
    EXPECT_TRUE(d.NoBoxWithin(500ms)) << "once only";
    // Reporting the missing document does not drop it: both entries of the job stay in the list.
    EXPECT_EQ(page_->Rows(), 2) << "the missing document keeps its row";
}

INSTANTIATE_TEST_SUITE_P(Locales, SelectionFlowTest, ::testing::Values(L"en-US", L"de-DE"),
                         [](const auto& info) {
                             return info.param == L"en-US" ? std::string("enUS")
                                                           : std::string("deDE");
                         });

}  // namespace
