#include "interface/batch_print_app.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "settings/resource_ids.h"

namespace {

constexpr ModuleHandle kOwnModule = 0x10000000;
constexpr ModuleHandle kEnglish = 0x20000001;
constexpr ModuleHandle kGerman = 0x30000001;
constexpr wchar_t kPrintingKey[] =
    L"HKCU\\Software\\AppDataLow\\Software\\Vantrel\\Plansight\\Preferences\\Printing";

int callbackCalls = 0;
void SBP_CDECL CountCallback() { ++callbackCalls; }

class AppTest : public ::testing::Test {
  protected:
    AppTest() : app(fakes.platform(), kOwnModule) {
        fakes.moduleInfo.moduleFiles[kOwnModule] = L"C:\\Viewer\\SheafBatchPrint.dll";
        fakes.moduleInfo.moduleFiles[0] = L"C:\\Viewer\\Plansight.exe";
        fakes.moduleInfo.AddResourceModule(L"C:\\Viewer\\en-US\\SheafBatchPrintRes.dll", kEnglish);
        fakes.moduleInfo.AddResourceModule(L"C:\\Viewer\\de-DE\\SheafBatchPrintRes.dll", kGerman);
        fakes.moduleInfo.strings[{kEnglish, IDS_CAPTION}] = L"Batch Print";
        fakes.moduleInfo.strings[{kGerman, IDS_CAPTION}] = L"Stapeldruck";
        fakes.moduleInfo.strings[{kEnglish, IDS_NOTHING_TO_PRINT_BEFORE}] = L"The job";
        fakes.moduleInfo.strings[{kEnglish, IDS_NOTHING_TO_PRINT_AFTER}] = L"prints nothing.";
        callbackCalls = 0;
    }
    void AddDocumentEntry(const wchar_t* folder, const wchar_t* name) {
        CBatchPrintProp e;
        SetString(e.folder, folder);
        SetString(e.fileName, name);
        app.jobEntries.Append(e);
    }

    FakePlatform fakes;
    CSheafBatchPrintApp app;
    CommonPrintProperties hostSettings;
};

TEST_F(AppTest, InitInstanceLoadsTheLocaleModuleAndMakesTheName) {
    fakes.registry.SetValue(L"HKLM\\SOFTWARE\\Vantrel\\Plansight\\Settings", L"Locale",
                            registry::kTypeString, std::wstring(L"de-DE", 6));
    fakes.uniqueIds.queued.push_back(L"6f9619ff-8b86-d011-b42d-00c04fc964ff");
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.resourceModule, kGerman);
    EXPECT_EQ(app.resourceModulePath, L"C:\\Viewer\\de-DE\\SheafBatchPrintRes.dll");
    EXPECT_EQ(app.caption, L"Stapeldruck");
    EXPECT_EQ(app.productName, L"Vantrel Plansight");
    EXPECT_EQ(app.sharedRecordName, L"6F9619FF-8B86-D011-B42D-00C04FC964FF");

    EXPECT_TRUE(app.InitInstance()) << "a second start changes nothing";
    EXPECT_EQ(fakes.moduleInfo.loadAttempts.size(), 1u);

    app.ExitInstance();
    EXPECT_EQ(app.resourceModule, 0u);
    EXPECT_TRUE(fakes.moduleInfo.loaded.empty()) << "the resource module is released";
}

TEST_F(AppTest, SharedRecordNameStaysEmptyWhenNoIdentifierCanBeMade) {
    fakes.uniqueIds.fail = true;
    app.InitInstance();
    EXPECT_EQ(app.sharedRecordName, L"");
    fakes.uniqueIds.fail = false;
    fakes.uniqueIds.queued.push_back(L"{not-an-identifier}");
    EXPECT_EQ(app.CreateSharedRecordName(), L"");
}

TEST_F(AppTest, WithoutResourceModuleTheCaptionStaysEmpty) {
    fakes.moduleInfo.loadable.clear();
    app.InitInstance();
    EXPECT_EQ(app.resourceModule, 0u);
    EXPECT_EQ(app.caption, L"");
    EXPECT_EQ(fakes.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(app.CurrentResourceModule(), kOwnModule);
}

TEST_F(AppTest, PublishWritesTheNameOnceAndRefusesASecondHolder) {
    app.InitInstance();
    ASSERT_TRUE(app.PublishSharedRecord());
    ASSERT_TRUE(app.sharedRecord);
    EXPECT_TRUE(app.sharedRecord->HasView());
    auto value = fakes.registry.GetValue(kPrintingKey, L"BatchPrint");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->data, app.sharedRecordName + L'\0');

    fakes.registry.SetValue(kPrintingKey, L"BatchPrint", registry::kTypeString, L"other");
    EXPECT_FALSE(app.PublishSharedRecord());
    EXPECT_EQ(fakes.registry.GetValue(kPrintingKey, L"BatchPrint")->data, L"other");
}

TEST_F(AppTest, PublishAvoidsARecordStillHeldByAnEarlierPrintingInstance) {
    app.InitInstance();
    const std::wstring oldName = app.sharedRecordName;
    auto earlier = fakes.sharedMemory.HoldFromAnotherProcess(oldName);
    reinterpret_cast<CBatchPrintProp*>(fakes.sharedMemory.Bytes(oldName))->printDone = true;

    ASSERT_TRUE(app.PublishSharedRecord());
    EXPECT_NE(app.sharedRecordName, oldName);
    EXPECT_FALSE(app.sharedRecord->PrintDone()) << "old progress cannot end the new monitoring";
    EXPECT_EQ(fakes.registry.GetValue(kPrintingKey, L"BatchPrint")->data,
              app.sharedRecordName + L'\0');
}

TEST_F(AppTest, PublishStillReportsSuccessWhenTheRecordCannotBeCreated) {
    app.InitInstance();
    fakes.sharedMemory.failCreate = true;
    EXPECT_TRUE(app.PublishSharedRecord());
    EXPECT_FALSE(app.sharedRecord->HasView());
    EXPECT_TRUE(fakes.registry.GetValue(kPrintingKey, L"BatchPrint"));
}

TEST_F(AppTest, PublishFailsWhenThePrintingKeyCannotBeOpened) {
    app.InitInstance();
    fakes.registry.FailKey(L"HKCU\\Software\\AppDataLow", registry::kAccessDenied);
    EXPECT_FALSE(app.PublishSharedRecord());
    EXPECT_TRUE(app.sharedRecord) << "the holder stays";
}

TEST_F(AppTest, SetBatchPrintPropStoresIntoTheOpenRecordOnly) {
    app.InitInstance();
    CBatchPrintProp props;
    props.progressCount = 5;
    SetString(props.common.paperName, L"A3");
    app.SetBatchPrintProp(&props);
    EXPECT_TRUE(app.propsReceived) << "received even without a record";

    app.PublishSharedRecord();
    app.sharedRecord->Record()->printFailed = 1;
    app.SetBatchPrintProp(&props);
    EXPECT_EQ(app.sharedRecord->ProgressCount(), 5);
    EXPECT_STREQ(app.sharedRecord->Record()->common.paperName, L"A3");
    EXPECT_EQ(app.sharedRecord->PrintFailed(), 1);

    app.propsReceived = false;
    app.SetBatchPrintProp(nullptr);
    EXPECT_FALSE(app.propsReceived) << "a null record is refused";
}

TEST_F(AppTest, CancelCallsBackAndStopsOnlyARunningProcess) {
    app.InitInstance();
    app.CancelBatchPrint();
    EXPECT_EQ(callbackCalls, 0);
    EXPECT_TRUE(fakes.processes.terminated.empty());

    app.onFinished = &CountCallback;
    app.printProcess = fakes.processes.Start(L"x.exe", L"", 0);
    const ProcessHandle running = app.printProcess;
    app.CancelBatchPrint();
    EXPECT_EQ(callbackCalls, 1);
    ASSERT_EQ(fakes.processes.terminated.size(), 1u);
    EXPECT_EQ(fakes.processes.terminated[0], running);
    EXPECT_EQ(fakes.processes.exitCodes[running], 0u);
    EXPECT_EQ(app.printProcess, 0u);
    EXPECT_EQ(app.onFinished, &CountCallback) << "the callback stays stored";

    app.printProcess = fakes.processes.Start(L"x.exe", L"", 0);
    fakes.processes.exitCodes[app.printProcess] = 3;  // ended by itself
    app.CancelBatchPrint();
    EXPECT_EQ(callbackCalls, 2);
    EXPECT_EQ(fakes.processes.terminated.size(), 1u);
    EXPECT_EQ(app.printProcess, 0u);
}

TEST_F(AppTest, DeleteTemporaryJobFileOnlyDeletesTemporaryFiles) {
    fakes.fileSystem.AddFile(L"C:\\Jobs\\week.bpj");
    app.jobFilePath = L"C:\\Jobs\\week.bpj";
    app.DeleteTemporaryJobFile();
    EXPECT_TRUE(fakes.fileSystem.Exists(L"C:\\Jobs\\week.bpj"));
    EXPECT_EQ(app.jobFilePath, L"C:\\Jobs\\week.bpj");

    app.jobFileIsTemporary = true;
    app.DeleteTemporaryJobFile();
    EXPECT_FALSE(fakes.fileSystem.Exists(L"C:\\Jobs\\week.bpj"));
    EXPECT_EQ(app.jobFilePath, L"");
    EXPECT_FALSE(app.jobFileIsTemporary);
}

TEST_F(AppTest, CountsAndExistenceGoThroughFileSearches) {
    fakes.fileSystem.AddFile(L"C:\\Plans\\a.sheaf");
    fakes.fileSystem.AddFile(L"C:\\Plans\\b.sheaf");
    fakes.fileSystem.AddFile(L"C:\\Plans\\c.sheafx");
    fakes.fileSystem.AddFolder(L"C:\\Plans\\d.sheaf");
    EXPECT_TRUE(app.PathExists(L"c:\\plans"));
    EXPECT_TRUE(app.PathExists(L"C:\\Plans\\A.SHEAF"));
    EXPECT_FALSE(app.PathExists(L"C:\\Plans\\c.sheaf"));
    EXPECT_EQ(app.CountSheafFiles(L"C:\\Plans"), 3);
    EXPECT_EQ(app.CountSheafFiles(L"C:\\Nowhere"), 0);
}

TEST_F(AppTest, ShowRefusesANullRecordAndACancelledWizardStartsNothing) {
    app.InitInstance();
    EXPECT_FALSE(app.ShowBatchPrintUI(0x77, nullptr, &CountCallback));
    app.runWizard = [](WindowHandle) { return 2; };
    EXPECT_FALSE(app.ShowBatchPrintUI(0x77, &hostSettings, &CountCallback));
    EXPECT_TRUE(fakes.processes.started.empty());
    EXPECT_EQ(app.onFinished, nullptr);
    EXPECT_FALSE(app.sharedRecord);
}

TEST_F(AppTest, ShowDeletesAnEarlierTemporaryJobFileFirst) {
    app.InitInstance();
    fakes.fileSystem.AddFile(L"C:\\Temp\\week.bpj");
    app.jobFilePath = L"C:\\Temp\\week.bpj";
    app.jobFileIsTemporary = true;
    app.runWizard = [](WindowHandle) { return 2; };
    app.ShowBatchPrintUI(0x77, &hostSettings, nullptr);
    EXPECT_FALSE(fakes.fileSystem.Exists(L"C:\\Temp\\week.bpj"));
    EXPECT_EQ(app.jobFilePath, L"");
}

TEST_F(AppTest, HandOffOfAJobWithoutExistingDocuments) {
    app.InitInstance();
    AddDocumentEntry(L"C:\\Plans", L"gone.sheaf");
    app.jobFilePath = L"C:\\My Jobs\\week 1.bpj";
    app.runWizard = [](WindowHandle) { return 1; };
    bool monitorVisible = true;
    std::int32_t monitorTotal = -1;
    app.startProgressMonitor = [&](WindowHandle, std::int32_t total, bool visible) {
        monitorTotal = total;
        monitorVisible = visible;
    };

    ASSERT_TRUE(app.ShowBatchPrintUI(0x77, &hostSettings, &CountCallback));
    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes.shown[0].text,
              L"The job \"C:\\My Jobs\\week 1.bpj\" prints nothing.");
    EXPECT_EQ(fakes.messageBoxes.shown[0].owner, 0x77u);
    EXPECT_EQ(fakes.messageBoxes.shown[0].flags, mb::kOk | mb::kIconInformation);
    ASSERT_EQ(fakes.processes.started.size(), 1u);
    EXPECT_EQ(fakes.processes.started[0].file, L"C:\\Viewer\\Plansight.exe");
    EXPECT_EQ(fakes.processes.started[0].parameters, L"C:\\My Jobs\\week 1.bpj")
        << "passed unquoted, as one parameter text";
    EXPECT_EQ(monitorTotal, 0);
    EXPECT_FALSE(monitorVisible);
    EXPECT_EQ(app.onFinished, &CountCallback);
    EXPECT_NE(app.printProcess, 0u);
    EXPECT_TRUE(fakes.registry.GetValue(kPrintingKey, L"BatchPrint"));
}

TEST_F(AppTest, HandOffReplacesAnOpenRecordAndCountsFolders) {
    app.InitInstance();
    fakes.fileSystem.AddFile(L"C:\\Plans\\a.sheaf");
    fakes.fileSystem.AddFolder(L"C:\\Plans\\Empty");
    AddDocumentEntry(L"C:\\Plans", L"a.sheaf");
    AddDocumentEntry(L"C:\\Plans", L"Empty");
    app.runWizard = [](WindowHandle) { return 1; };
    app.PublishSharedRecord();
    app.SetBatchPrintProp(&app.jobEntries.At(0));
    ASSERT_TRUE(app.ShowBatchPrintUI(0x77, &hostSettings, nullptr));
    EXPECT_EQ(app.documentTotal, 2) << "the empty folder counts as one";
    EXPECT_EQ(app.sharedRecord->ProgressCount(), 0) << "a fresh record";
    EXPECT_TRUE(fakes.messageBoxes.shown.empty());
}

TEST_F(AppTest, HandOffStopsWithoutExecutablePathOrPublishedName) {
    app.InitInstance();
    app.runWizard = [](WindowHandle) { return 1; };
    fakes.fileSystem.AddFile(L"C:\\Plans\\a.sheaf");
    AddDocumentEntry(L"C:\\Plans", L"a.sheaf");

    fakes.moduleInfo.moduleFiles.erase(0);
    EXPECT_FALSE(app.ShowBatchPrintUI(0x77, &hostSettings, nullptr));
    fakes.moduleInfo.moduleFiles[0] = L"C:\\Viewer\\Plansight.exe";
    fakes.registry.FailKey(L"HKCU\\Software\\AppDataLow", registry::kAccessDenied);
    EXPECT_FALSE(app.ShowBatchPrintUI(0x77, &hostSettings, nullptr));
    EXPECT_TRUE(fakes.processes.started.empty());
}

}  // namespace
