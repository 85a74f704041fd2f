// The application's job file wiring: a job saved during an earlier call of
// ShowBatchPrintUI is read again, with its documents checked.
#include <gtest/gtest.h>

#include "interface/batch_print_app.h"
#include "native/jobfile/xml_documents_under_test.h"
#include "platform/fake/fake_platform.h"

namespace {

TEST(AppJobFileTest, ShowBatchPrintUIReadsThePreviousJobAgain) {
    FakePlatform fake;
    TreeXmlDocuments xml;
    Platform platform = fake.platform();
    // The fake platform gets real XML documents here; the test below leaves them out, and there
    // saving and loading both fail.
    platform.xmlDocuments = &xml;
    CSheafBatchPrintApp app(platform, 0);
    ASSERT_TRUE(app.InitInstance());

    fake.fileSystem.AddFolder(L"C:\\Jobs");
    // Only Here.sheaf exists on the fake disk, so Gone.sheaf is the one document the check has to
    // report.
    fake.fileSystem.AddFile(L"C:\\Plans\\Here.sheaf");
    CBatchPrintProp here, gone;
    SetString(here.folder, L"C:\\Plans");
    SetString(here.fileName, L"Here.sheaf");
    SetString(gone.folder, L"C:\\Plans");
    SetString(gone.fileName, L"Gone.sheaf");
    app.jobEntries.Append(here);
    app.jobEntries.Append(gone);
    ASSERT_TRUE(app.SaveJobFile(L"C:\\Jobs\\a.bpj", false));
    EXPECT_EQ(app.CompareJobWithFile(), CJobFile::JobUnchanged);

    // Changed in memory after the save: the wizard opens with the file's job.
    app.jobEntries.RemoveAt(0);
    bool checkedDuringLoad = false;
    // The callback takes the wizard's place inside ShowBatchPrintUI, so it records whether the job
    // was already read and checked when the wizard opens.
    app.runWizard = [&](WindowHandle) {
        checkedDuringLoad = app.missingFilesPending;
        return 2;
    };
    CommonPrintProperties host;
    EXPECT_FALSE(app.ShowBatchPrintUI(0, &host, nullptr));
    // Memory held only Gone.sheaf before the call, so two entries with Here.sheaf first must come
    // from the file.
    ASSERT_EQ(app.jobEntries.Size(), 2u);
    EXPECT_STREQ(app.jobEntries.At(0).fileName, L"Here.sheaf");
    EXPECT_TRUE(checkedDuringLoad);
    // Gone.sheaf is the job's second entry yet is numbered 1, because the report counts missing
    // documents and not positions in the job.
    EXPECT_NE(app.missingFilesReport.find(L"1. C:\\Plans\\Gone.sheaf \n"), std::wstring::npos);
    EXPECT_EQ(app.missingFilesReport.find(L"Here.sheaf"), std::wstring::npos);
    EXPECT_FALSE(app.checkFilesOnLoad);
    EXPECT_EQ(app.jobFilePath, L"C:\\Jobs\\a.bpj");
}

TEST(AppJobFileTest, WithoutXmlDocumentsTheJobFileCannotBeUsed) {
    FakePlatform fake;
    CSheafBatchPrintApp app(fake.platform(), 0);
    fake.fileSystem.AddFolder(L"C:\\Jobs");
    EXPECT_FALSE(app.SaveJobFile(L"C:\\Jobs\\a.bpj", false));
    // Without XML documents the load gives -1, which differs from the 0 that a file with
    // unreadable content gives.
    EXPECT_EQ(app.LoadJobFile(L"C:\\Jobs\\a.bpj"), -1);
    EXPECT_FALSE(fake.fileSystem.Exists(L"C:\\Jobs\\a.bpj"));
}

}  // namespace
