// What a print tells of itself when it goes off the plain path: the exit
// code of unattended printing for what did not print (documents and folders
// missing, a folder that cannot be searched, copies cut), where the log goes
// and where it must not, the job of what did not print in a folder that
// cannot be listed, a stop while the spooler is asked, and what unattended
// printing says on its console when there is no log to read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/print_copies.h"
#include "native/print_job/print_job_fixture.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

constexpr std::uint32_t kDone = progress_record::kPrintDoneOffset;
constexpr std::uint32_t kFailed = progress_record::kPrintFailedOffset;

std::wstring Text(const std::optional<std::string>& bytes) {
    std::wstring text;
    if (bytes)
        for (unsigned char c : *bytes) text += static_cast<wchar_t>(c);
    return text;
}

class PrintResultsTest : public PrintJobTest {
  public:
    // For the set-up steps of the case tables.
    using PrintJobTest::AddEntry;
    using PrintJobTest::fs;

  protected:
    // Unattended: no record at all.
    PrintJobResult RunUnattended(const std::wstring& path = kJobPath) {
        CNoProgressSource none;
        PrintJobServices services{fs, xml, spooler, order, clock};
        return RunPrintJob(path, services, none, options);
    }
};

// Exit code 0 only when every document printed; a folder that is there and
// holds no documents leaves nothing unprinted.
TEST_F(PrintResultsTest, UnattendedPrintingExitsWithOneForWhatDidNotPrint) {
    struct Case {
        const char* name;
        std::function<void(PrintResultsTest&)> arrange;
        int exitCode;
        const wchar_t* logged;
    };
    const Case cases[] = {
        {"every document printed", [](PrintResultsTest&) {}, kPrintExitAllPrinted,
         L"C:\\Plans\\a.sheaf - printed"},
        {"a document is missing", [](PrintResultsTest& t) { t.AddEntry(kDocs, L"gone.sheaf"); },
         kPrintExitSomeFailed, L"C:\\Plans\\gone.sheaf - skipped: the document is missing"},
        {"a folder is gone", [](PrintResultsTest& t) { t.AddEntry(kDocs, L"Gone"); },
         kPrintExitSomeFailed, L"C:\\Plans\\Gone - skipped: the folder is missing"},
        {"a folder cannot be searched",
         [](PrintResultsTest& t) {
             t.fs.AddFile(L"C:\\Plans\\Locked\\hidden.sheaf", SheafBytes(1));
             t.fs.FailSearchesIn(L"C:\\Plans\\Locked");
             t.AddEntry(kDocs, L"Locked");
         },
         kPrintExitSomeFailed, L"C:\\Plans\\Locked - failed: the folder cannot be searched"},
        {"a folder holds no documents",
         [](PrintResultsTest& t) {
             t.fs.AddFile(L"C:\\Plans\\Notes\\readme.txt");
             t.AddEntry(kDocs, L"Notes");
         },
         kPrintExitAllPrinted, L"C:\\Plans\\Notes - skipped: the folder holds no documents"},
        {"more copies asked than are printed",
         [](PrintResultsTest& t) { t.AddEntry(kDocs, L"b.sheaf").common.copies = 1500; },
         kPrintExitSomeFailed,
         L"C:\\Plans\\b.sheaf - printed, not confirmed by the spooler (Office, 999 pages); only "
         L"999 of the 1500 copies asked were printed"},
        {"as many copies as are printed",
         [](PrintResultsTest& t) { t.AddEntry(kDocs, L"b.sheaf").common.copies = 999; },
         kPrintExitAllPrinted,
         L"C:\\Plans\\b.sheaf - printed, not confirmed by the spooler "
         L"(Office, 999 pages)\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs = FakeFileSystem();
        AddStandardFolders();
        job = CJobState();
        spooler.jobs.clear();
        fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(1));
        fs.AddFile(L"C:\\Plans\\b.sheaf", SheafBytes(1));
        AddEntry(kDocs, L"a.sheaf");
        c.arrange(*this);
        WriteJob();

        const PrintJobResult result = RunUnattended();

        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.logWritten);
        EXPECT_THAT(LogText(), HasSubstr(c.logged));
    }
}

TEST_F(PrintResultsTest, CopiesBeyondTheLimitPrintTheLimitAndTheLogSaysSo) {
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(2));
    AddEntry(kDocs, L"a.sheaf").common.copies = 32767;
    WriteJob();
    PublishRecord();

    const PrintJobResult result = Run();

    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].pages.size(), 2u * kMaxPrintCopies);
    EXPECT_THAT(LogText(), HasSubstr(L"only 999 of the 32767 copies asked were printed"));
    EXPECT_THAT(LogText(), HasSubstr(L"1 printed (1 not confirmed by the spooler) (1 with fewer "
                                     L"copies than asked), 0 failed"));
    EXPECT_EQ(RecordInt(kFailed), 0) << "it printed: the module opens the log, no warning";
    EXPECT_EQ(result.exitCode, kPrintExitSomeFailed);
}

// A folder that cannot be searched comes back in the job of what did not
// print, with its settings.
TEST_F(PrintResultsTest, AFolderThatCannotBeSearchedIsAFailureToPrintAgain) {
    fs.AddFolder(L"C:\\Plans\\Locked");
    fs.FailSearchesIn(L"C:\\Plans\\Locked");
    AddEntry(kDocs, L"Locked").common.copies = 3;
    WriteJob();
    PublishRecord();

    const PrintJobResult result = Run();

    EXPECT_EQ(RecordInt(kFailed), 1);
    ASSERT_EQ(result.failedJobPath, L"C:\\Jobs\\week.failed.bpj");
    CJobState again;
    const std::wstring caption;
    CJobFile reader(again, fs, xml, boxes, strings, caption);
    ASSERT_EQ(reader.LoadJobFile(result.failedJobPath), 1);
    EXPECT_STREQ(again.jobEntries.At(0).folder, L"C:\\Plans");
    EXPECT_STREQ(again.jobEntries.At(0).fileName, L"Locked");
    EXPECT_EQ(again.jobEntries.At(0).common.copies, 3);
}

// The log goes beside a job that was read as one, never over the job and
// never beside a file that is no job.
TEST_F(PrintResultsTest, TheLogIsWrittenOnlyBesideAJobAndNeverOverIt) {
    struct Case {
        const char* name;
        const wchar_t* job;
        const char* jobText;  // null: a job written by the module's code; "": no file
        const wchar_t* log;
        bool written;
        const wchar_t* why;
    };
    const Case cases[] = {
        {"a job", L"C:\\Jobs\\week.bpj", nullptr, L"C:\\Jobs\\week.log", true, L""},
        {"a job saved as .log", L"C:\\Jobs\\week.log", nullptr, L"C:\\Jobs\\week.log", false,
         L"is the job file's own"},
        {"a job saved as .LOG", L"C:\\Jobs\\Week.LOG", nullptr, L"C:\\Jobs\\Week.log", false,
         L"is the job file's own"},
        {"a text file", L"C:\\Jobs\\report.txt", "quarterly figures", L"C:\\Jobs\\report.log",
         false, L"the job file could not be read"},
        {"no file", L"C:\\Jobs\\absent.bpj", "", L"C:\\Jobs\\absent.log", false,
         L"the job file could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs = FakeFileSystem();
        AddStandardFolders();
        job = CJobState();
        fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(1));
        AddEntry(kDocs, L"a.sheaf");
        if (c.jobText == nullptr) WriteJob(c.job);
        if (c.jobText != nullptr && *c.jobText != '\0') fs.AddFile(c.job, c.jobText);
        // A file of the user's where the log would go, unless that is the job.
        if (c.jobText != nullptr) fs.AddFile(c.log, "the user's own notes");
        const std::optional<std::string> jobBefore = fs.Contents(c.job);
        const std::optional<std::string> logBefore = fs.Contents(c.log);

        const PrintJobResult result = RunUnattended(c.job);

        EXPECT_EQ(result.logWritten, c.written);
        EXPECT_EQ(fs.Contents(c.job), jobBefore) << "the job file is left as it was";
        if (c.written) {
            EXPECT_THAT(Text(fs.Contents(c.log)), HasSubstr(L"Batch print log"));
        } else {
            EXPECT_THAT(result.noLogReason, HasSubstr(c.why));
            EXPECT_EQ(fs.Contents(c.log), logBefore);
        }
    }
}

// The name of the job of what did not print is taken by creating it, so a
// file the search cannot see (a folder the user may write but not list) is
// never written over.
TEST_F(PrintResultsTest, TheJobOfWhatDidNotPrintClaimsItsNameInAFolderThatCannotBeListed) {
    fs.AddFile(L"C:\\Plans\\bad.sheaf", "broken");
    AddEntry(kDocs, L"bad.sheaf");
    WriteJob();
    fs.AddFile(L"C:\\Jobs\\week.failed.bpj", "the user's own file");
    fs.FailSearchesIn(L"C:\\Jobs");
    PublishRecord();

    const PrintJobResult result = Run();

    EXPECT_EQ(fs.Contents(L"C:\\Jobs\\week.failed.bpj"), "the user's own file");
    EXPECT_EQ(result.failedJobPath, L"C:\\Jobs\\week.failed (2).bpj");
    EXPECT_THAT(Text(fs.Contents(result.failedJobPath)), HasSubstr(L"bad.sheaf"));
}

// The user stops while the instance waits for the spooler: the wait ends at
// once, and the log and the job of what did not print are written before
// the instance ends.
TEST_F(PrintResultsTest, AStopEndsTheWaitForTheSpoolerAndTheLogIsStillWritten) {
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(1));
    fs.AddFile(L"C:\\Plans\\bad.sheaf", "broken");
    AddEntry(kDocs, L"a.sheaf");
    AddEntry(kDocs, L"bad.sheaf");
    WriteJob();
    PublishRecord();
    options.confirmationWaitMs = 20000;
    options.confirmationPollMs = 100;
    spooler.answers[L"a.sheaf"] = {SpoolerJobState::kQueued};  // never confirms
    int queries = 0;
    spooler.onQuery = [&](FakeSpoolJob&) {
        if (++queries == 3) SetRecordByte(kDone, 1);
    };

    const PrintJobResult result = Run();

    EXPECT_LE(clock.slept, 300) << "the wait ended at the stop";
    EXPECT_TRUE(result.logWritten);
    EXPECT_THAT(LogText(), HasSubstr(L"a.sheaf - printed, not confirmed by the spooler"));
    EXPECT_EQ(result.failedJobPath, L"C:\\Jobs\\week.failed.bpj");
    EXPECT_TRUE(fs.Exists(result.failedJobPath));
    EXPECT_EQ(RecordByte(kDone), 1);
}

TEST_F(PrintResultsTest, WithoutALogUnattendedPrintingSaysWhyOnItsConsole) {
    // No job named.
    PrintJobResult result = RunUnattended(L"");
    EXPECT_EQ(result.exitCode, kPrintExitJobUnreadable);
    EXPECT_EQ(UnattendedExitText(result),
              L"The job cannot be printed: no job file was named.\r\n"
              L"No log was written: no job file was named.\r\n");

    // A job whose log cannot be written: what printed is said instead.
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(1));
    AddEntry(kDocs, L"a.sheaf");
    AddEntry(kDocs, L"gone.sheaf");
    WriteJob();
    fs.FailWritesTo(L"C:\\Jobs\\week.log");
    result = RunUnattended();
    EXPECT_EQ(result.exitCode, kPrintExitSomeFailed);
    EXPECT_FALSE(result.logWritten);
    EXPECT_EQ(UnattendedExitText(result),
              L"No log was written: C:\\Jobs\\week.log cannot be written.\r\n"
              L"Summary: 2 documents, 1 printed (1 not confirmed by the spooler), 0 failed, 1 "
              L"missing, 0 skipped.\r\n");

    // With a log, the log says it all.
    fs = FakeFileSystem();
    AddStandardFolders();
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(1));
    WriteJob();
    result = RunUnattended();
    EXPECT_TRUE(result.logWritten);
    EXPECT_EQ(UnattendedExitText(result), L"");
}

}  // namespace
