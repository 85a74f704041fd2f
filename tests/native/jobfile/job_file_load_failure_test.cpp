// A job file whose reading runs out of memory part way leaves the job, its
// path and the flags as they were; and the flag that asks the reader to
// check documents is cleared on every way out of the reopening at start.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "interface/batch_print_app.h"
#include "model/record_errors.h"
#include "native/jobfile/job_file_fixture.h"
#include "native/model/rationed_string_blocks.h"
#include "platform/fake/fake_platform.h"

namespace {

using modeltest::RationedBlocks;

std::string Job(const std::string& elements) {
    return "<configuration_file>" + elements + "</configuration_file>\n";
}

TEST_F(JobFileTest, AReadThatRunsOutOfMemoryLeavesTheJobAndItsFile) {
    fs.AddFile(L"C:\\Plans\\Tower.sheaf");
    state.jobEntries.Append(MakeEntry(L"C:\\Plans", L"Tower.sheaf", L"A1"));
    ASSERT_TRUE(jobFile.SaveJobFile(L"C:\\Jobs\\a.bpj", false));
    const CJobEntryList before = state.jobEntries;

    // Another job: a missing document and a folder entry whose stored count
    // is out of date, read with the documents checked.
    fs.AddFile(L"C:\\Plans\\Issue\\x.sheaf");
    const std::string other =
        Job(EntryElement({{"FileName", "C:\\Plans\\Gone.sheaf"}}) +
            EntryElement({{"FileName", "C:\\Plans\\Issue"}, {"NoOfSections", "7"}}) +
            EntryElement({{"FileName", "C:\\Plans\\Tower.sheaf"}, {"PrinterName", "Plotter"}}));
    fs.AddFile(L"C:\\Jobs\\b.bpj", other);
    state.missingFilesPending = false;
    state.missingFilesReport = L"earlier report";
    state.checkFilesOnLoad = true;

    int failures = 0;
    int read = -2;
    for (int blocks = 0; blocks < 64 && read < 0; ++blocks) {
        try {
            RationedBlocks rationed(blocks);
            read = jobFile.LoadJobFile(L"C:\\Jobs\\b.bpj");
        } catch (const COutOfMemoryError&) {
            ++failures;
            ASSERT_EQ(state.jobEntries.Size(), before.Size()) << "after " << blocks << " blocks";
            EXPECT_TRUE(IsSameEntry(state.jobEntries.At(0), before.At(0))) << blocks;
            EXPECT_EQ(state.jobFilePath, L"C:\\Jobs\\a.bpj") << blocks;
            EXPECT_FALSE(state.missingFilesPending) << blocks;
            EXPECT_EQ(state.missingFilesReport, L"earlier report") << blocks;
            EXPECT_FALSE(state.sectionCountChanged) << blocks;
        }
    }
    state.checkFilesOnLoad = false;
    EXPECT_GT(failures, 10) << "every entry's strings failed in turn";
    ASSERT_EQ(read, 3) << "with enough memory the job is read";
    EXPECT_EQ(state.jobFilePath, L"C:\\Jobs\\b.bpj");
    EXPECT_STREQ(state.jobEntries.At(2).common.printerName, L"Plotter");
    EXPECT_EQ(state.jobEntries.At(1).sectionCount, 1);
    EXPECT_TRUE(state.missingFilesPending);
    EXPECT_NE(state.missingFilesReport.find(L"Gone.sheaf"), std::wstring::npos);
    // A save of the old job after a failed read would have written the
    // partial job over a.bpj; the file still holds the one entry.
    EXPECT_EQ(FileText(L"C:\\Jobs\\a.bpj").find("Gone"), std::string::npos);
}

TEST(AppJobFileFailureTest, TheDocumentCheckFlagIsClearedWhenReopeningRaises) {
    FakePlatform fake;
    TreeXmlDocuments xml;
    Platform platform = fake.platform();
    platform.xmlDocuments = &xml;
    CSheafBatchPrintApp app(platform, 0);
    ASSERT_TRUE(app.InitInstance());
    fake.fileSystem.AddFolder(L"C:\\Jobs");
    app.jobEntries.Append(MakeEntry(L"C:\\Plans", L"Tower.sheaf", L"A1"));
    ASSERT_TRUE(app.SaveJobFile(L"C:\\Jobs\\a.bpj", false));
    app.runWizard = [](WindowHandle) { return 2; };
    CommonPrintProperties host;

    // The blocks the printer step asks for, so the reading is the part that
    // runs out.
    int printerStepBlocks = 0;
    {
        const std::wstring path = app.jobFilePath;
        app.jobFilePath.clear();
        RationedBlocks counting(-1);
        app.ShowBatchPrintUI(0, &host, nullptr);
        printerStepBlocks = counting.asked();
        app.jobFilePath = path;
    }
    {
        RationedBlocks rationed(printerStepBlocks);
        EXPECT_THROW(app.ShowBatchPrintUI(0, &host, nullptr), COutOfMemoryError);
    }
    EXPECT_FALSE(app.checkFilesOnLoad) << "the flag does not stay set after an exception";
    EXPECT_EQ(app.jobEntries.Size(), 1u);
    EXPECT_EQ(app.jobFilePath, L"C:\\Jobs\\a.bpj");
}

}  // namespace
