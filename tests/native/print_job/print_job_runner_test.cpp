// The printing instance's job walk over fakes: what is printed in which
// order, the progress the module sees, stopping, the log, and the job of
// what did not print.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "native/print_job/print_job_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The tests read the count and the failure flag with RecordInt and done with RecordByte. Done is
// also the one field they write themselves, through SetRecordByte, to play the other side of the
// record.
constexpr std::uint32_t kCount = progress_record::kProgressCountOffset;
constexpr std::uint32_t kDone = progress_record::kPrintDoneOffset;
constexpr std::uint32_t kFailed = progress_record::kPrintFailedOffset;

}  // namespace

// The folder entry is expanded in its own place between b.sheaf and a.sheafx, so the total is 1 +
// 4 + 1 = 6. Within the folder the names sort without regard to case and with digits compared as
// numbers: sheet1, Sheet2, sheet10, then text.sheafx. A plain character sort would put sheet10
// before Sheet2. notes.txt is left out for its extension.
TEST_F(PrintJobTest, PrintsDocumentsAndFolderDocumentsInJobOrderOneSpoolJobEach) {
    fs.AddFile(L"C:\\Plans\\b.sheaf", SheafBytes(2));
    fs.AddFile(L"C:\\Plans\\Set\\sheet10.sheaf", SheafBytes(1));
    fs.AddFile(L"C:\\Plans\\Set\\Sheet2.sheaf", SheafBytes(1));
    fs.AddFile(L"C:\\Plans\\Set\\sheet1.sheaf", SheafBytes(1));
    fs.AddFile(L"C:\\Plans\\Set\\notes.txt", "text");
    fs.AddFile(L"C:\\Plans\\Set\\text.sheafx", SheafBytes(1));
    fs.AddFolder(L"C:\\Plans\\Set\\inner.sheaf");  // a folder, not a document
    fs.AddFile(L"C:\\Plans\\a.sheafx", SheafBytes(3));
    AddEntry(kDocs, L"b.sheaf");
    AddEntry(kDocs, L"Set");
    AddEntry(kDocs, L"a.sheafx");
    // Run reads the job from its file, so the file is written only after the last entry has been
    // added.
    WriteJob();
    PublishRecord();

    const PrintJobResult result = Run();

    EXPECT_THAT(Titles(), ElementsAre(L"b.sheaf", L"sheet1.sheaf", L"Sheet2.sheaf",
                                      L"sheet10.sheaf", L"text.sheafx", L"a.sheafx"));
    // An assertion that ends the test, because jobs[0] and jobs[5] are indexed below and fewer
    // jobs would read past the end.
    ASSERT_EQ(spooler.jobs.size(), 6u);
    for (const FakeSpoolJob& j : spooler.jobs) {
        EXPECT_TRUE(j.finished) << j.title;
        EXPECT_EQ(j.printer, L"Office");
    }
    EXPECT_EQ(spooler.jobs[0].pages.size(), 2u);
    EXPECT_EQ(spooler.jobs[5].pages.size(), 3u);
    EXPECT_EQ(expectedTotal, 6);
    EXPECT_EQ(RecordInt(kCount), 6);
    EXPECT_EQ(RecordByte(kDone), 1);
    EXPECT_EQ(RecordInt(kFailed), 0);
    // None of the six jobs is confirmed by the spooler, as the log lines below show, and that is
    // still no failure: the flag stays 0, the exit code says all printed and no job of failed
    // documents is written.
    EXPECT_EQ(result.exitCode, kPrintExitAllPrinted);
    EXPECT_TRUE(result.failedJobPath.empty());
    EXPECT_FALSE(fs.Exists(L"C:\\Jobs\\week.failed.bpj"));
    const std::wstring log = LogText();
    EXPECT_THAT(log, HasSubstr(L"1. C:\\Plans\\b.sheaf - printed, not confirmed by the spooler "
                               L"(Office, 2 pages)"));
    EXPECT_THAT(log, HasSubstr(L"4. C:\\Plans\\Set\\sheet10.sheaf - printed"));
    EXPECT_THAT(log, HasSubstr(L"Summary: 6 documents, 6 printed (6 not confirmed by the "
                               L"spooler), 0 failed, 0 missing, 0 skipped."));
}

TEST_F(PrintJobTest, CountsAsTheModuleDoesMissingRaisesNothingEmptyFolderAndBadDocumentRaiseOne) {
    fs.AddFile(L"C:\\Plans\\good.sheaf", SheafBytes(1));
    fs.AddFile(L"C:\\Plans\\bad.sheaf", "not a sheaf document at all");
    fs.AddFolder(L"C:\\Plans\\Empty");
    fs.AddFolder(L"C:\\Plans\\Odd\\folder.sheaf");  // a folder, not a document
    AddEntry(kDocs, L"gone.sheaf");
    AddEntry(kDocs, L"good.sheaf");
    // Three copies are still one document to the progress count: this entry raises it by one, like
    // the others that count.
    AddEntry(kDocs, L"bad.sheaf").common.copies = 3;
    AddEntry(kDocs, L"Empty");
    AddEntry(kDocs, L"Odd");
    AddEntry(kDocs, L"NoSuchFolder");
    WriteJob();
    PublishRecord();

    const PrintJobResult result = Run();

    // good, bad, the empty folder, the folder holding only a folder named like a
    // document, the missing folder.
    EXPECT_EQ(expectedTotal, 5);
    EXPECT_EQ(RecordInt(kCount), 5);
    // Only the damaged document sets the failure flag. The missing and the empty entries are
    // skipped, which the log tells apart from failed.
    EXPECT_EQ(RecordInt(kFailed), 1);
    EXPECT_EQ(RecordByte(kDone), 1);
    EXPECT_EQ(result.exitCode, kPrintExitSomeFailed);
    EXPECT_THAT(Titles(), ElementsAre(L"good.sheaf"));
    const std::wstring log = LogText();
    // A missing document raises no count but does take a number in the log: gone.sheaf is 1,
    // good.sheaf 2 and bad.sheaf 3.
    EXPECT_THAT(log, HasSubstr(L"1. C:\\Plans\\gone.sheaf - skipped: the document is missing"));
    EXPECT_THAT(log, HasSubstr(L"3. C:\\Plans\\bad.sheaf - failed: the document is damaged"));
    EXPECT_THAT(log, HasSubstr(L"C:\\Plans\\Empty - skipped: the folder holds no documents"));
    EXPECT_THAT(log, HasSubstr(L"C:\\Plans\\Odd - skipped: the folder holds no documents"));
    EXPECT_THAT(log, HasSubstr(L"C:\\Plans\\NoSuchFolder - skipped: the folder is missing"));
    // Failed is bad.sheaf, missing are gone.sheaf and NoSuchFolder, and skipped are the folders
    // Empty and Odd.
    EXPECT_THAT(log, HasSubstr(L"1 failed, 2 missing, 2 skipped."));
    EXPECT_THAT(log, HasSubstr(L"Failed documents:\r\n  C:\\Plans\\bad.sheaf - the document is "
                               L"damaged"));
}

TEST_F(PrintJobTest, TheCountStaysBelowTheTotalUntilFailureAndLogAreWritten) {
    // The monitor ends as soon as the count reaches its total: until the
    // failure flag and the log are final, it must not.
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(1));
    fs.AddFile(L"C:\\Plans\\b.sheaf", SheafBytes(1));
    AddEntry(kDocs, L"a.sheaf");
    AddEntry(kDocs, L"b.sheaf");
    WriteJob();
    PublishRecord();
    // Two scripted answers make the runner ask twice about b.sheaf, so the hook below samples the
    // record both while the job is queued and at the moment the failure is reported.
    spooler.answers[L"b.sheaf"] = {SpoolerJobState::kQueued, SpoolerJobState::kFailed};
    std::vector<std::int32_t> seen;
    // The hook runs in the middle of printing and reads the shared record as the monitor would see
    // it then. Expectations on the record after Run could not show a count that was raised too
    // early.
    spooler.onPage = [&](FakeSpoolJob&) {
        seen.push_back(RecordInt(kCount));
        EXPECT_EQ(RecordByte(kDone), 0);
    };

    // While the spooler is asked about the last job, every document has been
    // raised but the count is still held.
    std::vector<std::int32_t> whileAsked;
    spooler.onQuery = [&](FakeSpoolJob& j) {
        if (j.title == L"b.sheaf") whileAsked.push_back(RecordInt(kCount));
        // Checked for each job asked about, a.sheaf included: as long as questions are open,
        // neither done nor the failure flag may have been written.
        EXPECT_EQ(RecordByte(kDone), 0);
        EXPECT_EQ(RecordInt(kFailed), 0);
    };

    Run();

    // The page of a.sheaf sees 0. The page of b.sheaf sees 1, so the first document was raised
    // before the second one started.
    EXPECT_THAT(seen, ElementsAre(0, 1));
    // Both questions about b.sheaf see 1 and not 2: the last step of the count is held back until
    // the spooler's answer is in.
    EXPECT_THAT(whileAsked, ElementsAre(1, 1));
    // The failure comes from the spooler after the page itself went through, so the flag can be
    // right only if it is settled after the questions and before the count reaches 2.
    EXPECT_EQ(RecordInt(kFailed), 1);
    EXPECT_EQ(RecordInt(kCount), 2);
    EXPECT_EQ(RecordByte(kDone), 1);
    EXPECT_THAT(LogText(), HasSubstr(L"2. C:\\Plans\\b.sheaf - failed: the spooler reports that "
                                     L"the job failed on Office"));
}

TEST_F(PrintJobTest, StopsBetweenPagesWhenTheMonitorSetsDoneAndDropsTheUnfinishedJob) {
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(4));
    fs.AddFile(L"C:\\Plans\\b.sheaf", SheafBytes(1));
    AddEntry(kDocs, L"a.sheaf");
    AddEntry(kDocs, L"b.sheaf");
    WriteJob();
    PublishRecord();
    // Done is set while two pages are on record, yet the job ends up with three: the third page
    // still goes through and the stop takes effect before the fourth. A page is not cut off
    // halfway.
    spooler.onPage = [&](FakeSpoolJob& j) {
        if (j.pages.size() == 2) SetRecordByte(kDone, 1);
    };

    const PrintJobResult result = Run();

    // One job only: b.sheaf is never handed to the spooler once the stop has been seen.
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].pages.size(), 3u);  // the fourth page is never started
    EXPECT_TRUE(spooler.jobs[0].aborted);
    EXPECT_FALSE(spooler.jobs[0].finished);
    EXPECT_EQ(RecordByte(kDone), 1);
    // Being stopped is not a failure to the module, so the flag stays 0. The exit code still
    // reports that not everything was printed.
    EXPECT_EQ(RecordInt(kFailed), 0);
    EXPECT_EQ(result.exitCode, kPrintExitSomeFailed);
    const std::wstring log = LogText();
    EXPECT_THAT(log, HasSubstr(L"1. C:\\Plans\\a.sheaf - not printed: printing was stopped"));
    EXPECT_THAT(log, HasSubstr(L"2. C:\\Plans\\b.sheaf - not printed: printing was stopped"));
    // What did not print can be printed again.
    ASSERT_TRUE(fs.Exists(L"C:\\Jobs\\week.failed.bpj"));
}

// Reading done as a plain zero or nonzero flag would stop this run before its first page. The
// value 2 must let both pages through.
TEST_F(PrintJobTest, OnlyTheByteValueOneInDoneMeansStop) {
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(2));
    AddEntry(kDocs, L"a.sheaf");
    WriteJob();
    PublishRecord();
    SetRecordByte(kDone, 2);  // not a value the module writes

    Run();

    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].pages.size(), 2u);
    EXPECT_TRUE(spooler.jobs[0].finished);
    // The runner's own end of printing replaces the 2 with a 1, so the monitor still sees the end
    // it waits for.
    EXPECT_EQ(RecordByte(kDone), 1);
}

TEST_F(PrintJobTest, AnUnreadableJobFileStillEndsTheMonitoringAsFailed) {
    struct Case {
        const char* name;
        // Without a value no file is created at all, which is a different case from a file with
        // empty content.
        std::optional<std::string> content;
        const wchar_t* why;
    };
    const Case cases[] = {
        {"missing", std::nullopt, L"the file does not exist"},
        {"not XML", std::string("\x01\x02garbage"), L"it is not a batch print job file"},
        {"a document type", std::string("<!DOCTYPE x [<!ENTITY a 'b'>]><configuration_file/>"),
         L"it is not a batch print job file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty file system and an empty shared memory, so no file and no
        // flag of the case before can satisfy its expectations. Both resets also wipe what the
        // fixture had set up, which is why the folders are added and the record is published
        // again.
        fs = FakeFileSystem();
        memory = FakeSharedMemory();
        AddStandardFolders();
        PublishRecord();
        if (c.content) fs.AddFile(kJobPath, *c.content);

        const PrintJobResult result = Run();

        EXPECT_EQ(result.exitCode, kPrintExitJobUnreadable);
        EXPECT_EQ(RecordInt(kFailed), 1);
        EXPECT_EQ(RecordByte(kDone), 1);
        // No document was reached, so the count cannot end the monitoring here. The failure flag
        // and done have to do it alone.
        EXPECT_EQ(RecordInt(kCount), 0);
        // The text is taken from the result and not from a log file, since none is written in
        // these cases.
        EXPECT_THAT(result.log.Text(),
                    HasSubstr(std::wstring(L"The job file cannot be read: ") + c.why));
        // A file that is no job may have a file of its own where its log
        // would go.
        EXPECT_FALSE(result.logWritten);
        EXPECT_FALSE(fs.Exists(LogPathFor(kJobPath)));
        EXPECT_TRUE(spooler.jobs.empty());
    }
}

// Three entries name a printer that is gone, one that is installed and none at all. The same job
// then runs twice, first with a default printer and then without, so the difference in outcome
// comes from the default printer alone.
TEST_F(PrintJobTest, APrinterThatIsGoneFallsBackToTheDefaultAndWithoutOneTheDocumentFails) {
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(1));
    fs.AddFile(L"C:\\Plans\\b.sheaf", SheafBytes(1));
    fs.AddFile(L"C:\\Plans\\c.sheaf", SheafBytes(1));
    SetString(AddEntry(kDocs, L"a.sheaf").common.printerName, L"Removed Plotter");
    SetString(AddEntry(kDocs, L"b.sheaf").common.printerName, L"Plotter");
    SetString(AddEntry(kDocs, L"c.sheaf").common.printerName, nullptr);
    WriteJob();
    PublishRecord();

    Run();
    ASSERT_EQ(spooler.jobs.size(), 3u);
    EXPECT_EQ(spooler.jobs[0].printer, L"Office");
    EXPECT_EQ(spooler.jobs[1].printer, L"Plotter");
    EXPECT_EQ(spooler.jobs[2].printer, L"Office");
    // The change of printer is told in the log, because the paper comes out somewhere other than
    // the entry asked for.
    EXPECT_THAT(LogText(), HasSubstr(L"a.sheaf: the printer Removed Plotter is not installed; "
                                     L"printed on the default printer Office."));
    // Falling back to the default printer counts as printed, not as failed.
    EXPECT_EQ(RecordInt(kFailed), 0);

    spooler.jobs.clear();
    spooler.defaultPrinter.reset();
    // The first run left done at 1, which is the value that means stop. The second run therefore
    // gets a fresh record.
    memory = FakeSharedMemory();
    PublishRecord();
    const PrintJobResult result = Run();
    EXPECT_EQ(spooler.jobs.size(), 1u);  // only the installed plotter
    EXPECT_EQ(result.exitCode, kPrintExitSomeFailed);
    EXPECT_EQ(RecordInt(kFailed), 1);
    EXPECT_THAT(LogText(), HasSubstr(L"a.sheaf - failed: the printer Removed Plotter is not "
                                     L"installed, and there is no default printer"));
    // The reason differs from the one for a.sheaf: this entry named no printer, so there is none
    // to report as not installed.
    EXPECT_THAT(LogText(), HasSubstr(L"c.sheaf - failed: there is no printer"));
}

// The spooler refuses at three different moments: when the job starts, at a page and when the job
// is finished. The last document must print all the same, which shows that no refusal ends the
// walk.
TEST_F(PrintJobTest, SpoolerFailuresFailTheDocumentAndPrintingGoesOn) {
    for (const wchar_t* name : {L"start.sheaf", L"page.sheaf", L"end.sheaf", L"fine.sheaf"}) {
        fs.AddFile(std::wstring(kDocs) + L"\\" + name, SheafBytes(3));
        AddEntry(kDocs, name);
    }
    WriteJob();
    PublishRecord();
    spooler.failStart.insert(L"start.sheaf");
    // The number is a page number counted from 1, as the log line about page 2 shows.
    spooler.failPage[L"page.sheaf"] = 2;
    spooler.failFinish.insert(L"end.sheaf");

    const PrintJobResult result = Run();

    // start.sheaf is absent because its job never came into being. The index 0 used below is
    // therefore page.sheaf and 2 is fine.sheaf.
    EXPECT_THAT(Titles(), ElementsAre(L"page.sheaf", L"end.sheaf", L"fine.sheaf"));
    ASSERT_EQ(spooler.jobs.size(), 3u);
    EXPECT_TRUE(spooler.jobs[0].aborted);
    EXPECT_TRUE(spooler.jobs[2].finished);
    // Failed documents raise the count too. Without that it would stop at 1 of 4 and never reach
    // the total.
    EXPECT_EQ(RecordInt(kCount), 4);
    // This is a flag and not a number of failures: three documents failed and it is still 1.
    EXPECT_EQ(RecordInt(kFailed), 1);
    const std::wstring log = LogText();
    EXPECT_THAT(log, HasSubstr(L"start.sheaf - failed: the printer Office cannot start it"));
    EXPECT_THAT(log, HasSubstr(L"page.sheaf - failed: the printer Office refused page 2"));
    EXPECT_THAT(log, HasSubstr(L"end.sheaf - failed: the spooler refused the document on Office"));
    EXPECT_THAT(log, HasSubstr(L"fine.sheaf - printed"));
    EXPECT_THAT(log, HasSubstr(L"3 failed"));
    EXPECT_EQ(result.exitCode, kPrintExitSomeFailed);
}

// A job that leaves the queue after having been seen there counts as printed and confirmed, while
// one that stays queued, or about which nothing can be learned, counts as printed but not
// confirmed. Only an explicit failure sets the flag.
TEST_F(PrintJobTest, ConfirmationByTheSpoolerDoneFailedVanishedUnknownAndStillQueued) {
    using S = SpoolerJobState;
    struct Case {
        const char* name;
        std::vector<S> answers;
        const wchar_t* logged;
        bool failed;
    };
    const Case cases[] = {
        {"done",
         {S::kQueued, S::kQueued, S::kPrinted},
         L"a.sheaf - printed on Office, 1 page",
         false},
        {"failed",
         {S::kQueued, S::kFailed},
         L"a.sheaf - failed: the spooler reports that the job "
         L"failed on Office",
         true},
        {"vanished", {S::kQueued, S::kGone}, L"a.sheaf - printed on Office, 1 page", false},
        {"cannot tell",
         {S::kCannotTell},
         L"a.sheaf - printed, not confirmed by the spooler",
         false},
        {"still queued", {S::kQueued}, L"a.sheaf - printed, not confirmed by the spooler", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs = FakeFileSystem();
        memory = FakeSharedMemory();
        AddStandardFolders();
        // The entries are kept in this state. Left over from the case before, they would be
        // written into the next job file and a.sheaf would be printed more than once.
        job = CJobState();
        fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(1));
        AddEntry(kDocs, L"a.sheaf");
        WriteJob();
        PublishRecord();
        spooler.jobs.clear();
        spooler.answers[L"a.sheaf"] = c.answers;
        // The clock adds up what was slept, so without this reset the bounds below would measure
        // several cases together.
        clock.slept = 0;
        options.confirmationWaitMs = 5000;
        options.confirmationPollMs = 100;

        const PrintJobResult result = Run();

        EXPECT_THAT(LogText(), HasSubstr(c.logged));
        EXPECT_EQ(RecordInt(kFailed), c.failed ? 1 : 0);
        EXPECT_EQ(result.exitCode, c.failed ? kPrintExitSomeFailed : kPrintExitAllPrinted);
        // The wait is bounded.
        EXPECT_LE(clock.slept, 5000);
        // With waits of 100 ms and a limit of 5000 ms, a job that stays queued is waited for
        // through about 50 rounds. The lower bound of 4900 allows one round less and fails if the
        // runner gives up early.
        if (c.answers.size() == 1 && c.answers[0] == S::kQueued) {
            EXPECT_GE(clock.slept, 4900);
        }
    }
}

// Four documents come from three entries and two of them fail. The new job must hold exactly those
// two, and neither ok.sheaf nor the folder as a whole, or a second run would print finished
// documents again.
TEST_F(PrintJobTest, TheJobOfWhatFailedHoldsJustThoseEntriesWithTheirSettings) {
    fs.AddFile(L"C:\\Plans\\ok.sheaf", SheafBytes(1));
    fs.AddFile(L"C:\\Plans\\bad.sheaf", "broken");
    fs.AddFile(L"C:\\Plans\\Set\\one.sheaf", SheafBytes(1));
    fs.AddFile(L"C:\\Plans\\Set\\two.sheaf", "broken too");
    AddEntry(kDocs, L"ok.sheaf");
    CBatchPrintProp& bad = AddEntry(kDocs, L"bad.sheaf");
    bad.common.copies = 4;
    bad.common.orientation = 2;
    SetString(bad.common.printRangeStr, L"2-3");
    SetString(bad.pageSize, L"A3");
    bad.sectionCount = 3;
    // These settings belong to the folder entry. They are chosen to be found again on two.sheaf,
    // which has no entry of its own in this job.
    CBatchPrintProp& set = AddEntry(kDocs, L"Set");
    set.common.printColor = 1;
    set.common.collate = true;
    WriteJob();
    PublishRecord();

    const PrintJobResult result = Run();

    ASSERT_EQ(result.failedJobPath, L"C:\\Jobs\\week.failed.bpj");
    EXPECT_THAT(LogText(), HasSubstr(L"To print again what did not print, open "
                                     L"C:\\Jobs\\week.failed.bpj"));
    // The written job is read back by the job file reader into a state of its own, so the check
    // covers a file that can really be opened again and not just its text.
    CJobState again;
    const std::wstring caption;
    CJobFile reader(again, fs, xml, boxes, strings, caption);
    ASSERT_EQ(reader.LoadJobFile(result.failedJobPath), 2);
    const CBatchPrintProp& first = again.jobEntries.At(0);
    EXPECT_STREQ(first.folder, L"C:\\Plans");
    EXPECT_STREQ(first.fileName, L"bad.sheaf");
    EXPECT_EQ(first.common.copies, 4);
    EXPECT_EQ(first.common.orientation, 2);
    EXPECT_STREQ(first.common.printRangeStr, L"2-3");
    EXPECT_STREQ(first.pageSize, L"A3");
    EXPECT_STREQ(first.common.printerName, L"Office");
    // A failed document of a folder entry comes back as a document entry
    // with the folder's settings.
    const CBatchPrintProp& second = again.jobEntries.At(1);
    // The folder of the new entry is the full path of the folder entry, C:\\Plans\\Set, not the
    // C:\\Plans that the entry itself was stored under.
    EXPECT_STREQ(second.folder, L"C:\\Plans\\Set");
    EXPECT_STREQ(second.fileName, L"two.sheaf");
    EXPECT_EQ(second.common.printColor, 1);
    EXPECT_TRUE(second.common.collate);
}

// Both the plain name and the one numbered 2 are taken, so the search for a free name goes on to
// 3. The two existing files must keep their contents to the byte.
TEST_F(PrintJobTest, TheJobOfWhatFailedNeverReplacesAFileAndATemporaryJobsGoesToTheJobFolder) {
    fs.AddFile(L"C:\\Plans\\bad.sheaf", "broken");
    AddEntry(kDocs, L"bad.sheaf");
    WriteJob();
    fs.AddFile(L"C:\\Jobs\\week.failed.bpj", "the user's own file");
    fs.AddFile(L"C:\\Jobs\\week.failed (2).bpj", "another");
    PublishRecord();

    PrintJobResult result = Run();
    EXPECT_EQ(result.failedJobPath, L"C:\\Jobs\\week.failed (3).bpj");
    EXPECT_EQ(fs.Contents(L"C:\\Jobs\\week.failed.bpj"), "the user's own file");
    EXPECT_EQ(fs.Contents(L"C:\\Jobs\\week.failed (2).bpj"), "another");

    // A job in the temporary folder is deleted by the module once printing
    // ends: what failed goes to the job folder instead.
    WriteJob(L"C:\\Temp\\week.bpj");
    fs.AddFolder(L"C:\\Users\\Me\\Jobs");
    options.defaultJobFolder = L"C:\\Users\\Me\\Jobs";
    result = Run(L"C:\\Temp\\week.bpj");
    // The name is free in this folder, so it needs no number: the search looks at the folder that
    // is written to, not at the one of the earlier run.
    EXPECT_EQ(result.failedJobPath, L"C:\\Users\\Me\\Jobs\\week.failed.bpj");
    EXPECT_TRUE(fs.Exists(L"C:\\Users\\Me\\Jobs\\week.failed.bpj"));
    // Only the job of what failed moves. The log stays beside the job file even in the temporary
    // folder.
    EXPECT_TRUE(fs.Exists(L"C:\\Temp\\week.log"));

    // A job folder that cannot be written: beside the job after all.
    options.defaultJobFolder = L"C:\\Users\\Me\\Gone";
    result = Run(L"C:\\Temp\\week.bpj");
    EXPECT_EQ(result.failedJobPath, L"C:\\Temp\\week.failed.bpj");
}

// If the comparison ignored case for ASCII letters only, the job would pass for an ordinary one
// and the job of what failed would land beside it in the temporary folder.
TEST_F(PrintJobTest, ATemporaryJobIsKnownByItsFolderInAnyCaseOfAnyLetter) {
    // The temporary folder as the platform names it, and the job in it as
    // the module named it: the same folder, though a letter beyond ASCII
    // differs in case.
    fs.temporaryFolder = L"C:\\Users\\\u00C4nne\\Temp\\";
    fs.AddFolder(L"C:\\Users\\\u00C4nne\\Temp");
    fs.AddFile(L"C:\\Plans\\bad.sheaf", "broken");
    AddEntry(kDocs, L"bad.sheaf");
    // This local hides the fixture's member of the same name for the rest of the test. AddEntry
    // above is not affected by it.
    const std::wstring job = L"C:\\Users\\\u00E4nne\\Temp\\week.bpj";
    WriteJob(job);
    PublishRecord();
    fs.AddFolder(L"C:\\Users\\Me\\Jobs");
    options.defaultJobFolder = L"C:\\Users\\Me\\Jobs";

    const PrintJobResult result = Run(job);
    EXPECT_EQ(result.failedJobPath, L"C:\\Users\\Me\\Jobs\\week.failed.bpj");
}

TEST_F(PrintJobTest, ReadingTheJobNeverRewritesItEvenWhenAFolderCountChanged) {
    fs.AddFile(L"C:\\Plans\\Set\\one.sheaf", SheafBytes(1));
    AddEntry(kDocs, L"Set");
    WriteJob();
    // Taken after WriteJob and before the run, so the comparison at the end is byte for byte
    // against the file the runner was given.
    const std::optional<std::string> before = fs.Contents(kJobPath);
    fs.AddFile(L"C:\\Plans\\Set\\two.sheaf", SheafBytes(1));  // the count is now stale
    PublishRecord();

    Run();

    EXPECT_EQ(fs.Contents(kJobPath), before);
    // Both documents print, although only one was there when the job was written: the folder is
    // listed afresh and the stored count does not limit it.
    EXPECT_EQ(spooler.jobs.size(), 2u);
}

// The three entries cover a range with copies on a chosen paper, the document's own paper size,
// and a range that selects nothing. The same document serves the first and the third entry, so the
// difference between them lies in the settings alone.
TEST_F(PrintJobTest, TheEntrySettingsShapeThePages) {
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(4));
    fs.AddFile(L"C:\\Plans\\a3.sheaf", SheafBytes(2, 420, 297));
    CBatchPrintProp& a = AddEntry(kDocs, L"a.sheaf");
    a.common.copies = 2;
    a.common.collate = false;
    a.common.pageRange = 2;
    SetString(a.common.printRangeStr, L"2-3");
    a.common.paperSize = 8;
    a.common.orientation = 2;
    a.common.printAsImage = true;
    CBatchPrintProp& own = AddEntry(kDocs, L"a3.sheaf");
    // The document's own size has to win over the paper with identifier 9 set below. That is why
    // the page setup carries identifier 0 and explicit measures instead.
    own.common.useSheafPaperSize = true;
    own.common.paperSize = 9;
    CBatchPrintProp& range = AddEntry(kDocs, L"a.sheaf");
    range.common.pageRange = 2;
    SetString(range.common.printRangeStr, L"7-9");  // beyond the document
    WriteJob();
    PublishRecord();

    Run();

    ASSERT_EQ(spooler.jobs.size(), 2u);
    const FakeSpoolJob& first = spooler.jobs[0];
    // The range 2-3 picks 2 of the 4 sheets, and 2 copies of each make 4 pages in one spool job.
    // The copies are pages that the runner produces itself.
    ASSERT_EQ(first.pages.size(), 4u);  // sheets 2 and 3, two copies each
    EXPECT_EQ(first.firstPage.paperId, 8);
    EXPECT_EQ(first.pages[0].orientation, kSheafOrientationLandscape);
    EXPECT_TRUE(first.pagesAsImage[0]);
    // Each page must have been drawn on. A right number of blank pages would otherwise pass.
    for (std::size_t calls : first.drawCallsPerPage) EXPECT_GT(calls, 0u);
    const FakeSpoolJob& second = spooler.jobs[1];
    ASSERT_EQ(second.pages.size(), 2u);
    EXPECT_EQ(second.firstPage.paperId, 0);
    // The sheet is 420 by 297 and arrives as ten times those numbers with the sides exchanged:
    // width 2970, height 4200. The paper is described upright and the orientation field alone
    // makes it landscape.
    EXPECT_EQ(second.firstPage.paperWidth, 2970);
    EXPECT_EQ(second.firstPage.paperHeight, 4200);
    EXPECT_EQ(second.firstPage.orientation, kSheafOrientationLandscape);
    EXPECT_THAT(LogText(), HasSubstr(L"3. C:\\Plans\\a.sheaf - failed: the page range \"7-9\" "
                                     L"selects no sheet"));
}

// The record serves only to show progress, so its absence in three different forms must not keep a
// document from printing. Each run adds one spool job to the same list, which gives the 3 at the
// end.
TEST_F(PrintJobTest, WithoutAPublishedRecordItPrintsAllTheSame) {
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(1));
    AddEntry(kDocs, L"a.sheaf");
    WriteJob();

    PrintJobResult result = Run();  // no "BatchPrint" value
    EXPECT_EQ(result.exitCode, kPrintExitAllPrinted);
    EXPECT_FALSE(recordWhy.empty());

    PublishRecord(L"");  // an empty name
    result = Run();
    EXPECT_EQ(recordWhy, L"the value \"BatchPrint\" names no record");

    // A name whose record nobody holds: none is created.
    PublishRecord(L"NOBODY-HOLDS-THIS", false);
    result = Run();
    EXPECT_EQ(recordWhy, L"no progress record of that name exists");
    // A failed lookup must leave nothing open, and a record made here under that name would have
    // nobody to watch it.
    EXPECT_EQ(memory.OpenMappings(), 0);
    EXPECT_EQ(spooler.jobs.size(), 3u);
}
