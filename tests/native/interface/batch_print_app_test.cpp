/*
 * Runs the batch print module from start to unload on a fake platform. InitInstance comes first
 * and makes the record name; ShowBatchPrintUI then takes the host's settings, runs the wizard and,
 * on a result of 1, publishes the shared record through the registry, starts the printing process
 * and hands a progress monitor to a hook. CancelBatchPrint and ExitInstance undo that state. The
 * wizard and the monitor's start are replaceable functions of the app, so the tests decide the
 * outcome of the dialogs and check the app's own fields and the fakes afterwards.
 */
#include "interface/batch_print_app.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cwctype>
#include <memory>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "settings/resource_ids.h"

namespace {

// Any distinct non-zero values would do; the tests merely compare them.
constexpr ModuleHandle kOwnModule = 0x10000000;
constexpr ModuleHandle kEnglish = 0x20000001;
constexpr ModuleHandle kGerman = 0x30000001;
constexpr wchar_t kPrintingKey[] =
    L"HKCU\\Software\\AppDataLow\\Software\\Vantrel\\Plansight\\Preferences\\Printing";

// The callback is a plain function without a context argument, so its count has to live outside
// the fixture, whose constructor sets it back to 0.
int callbackCalls = 0;
void SBP_CDECL CountCallback() { ++callbackCalls; }

// Sets up a viewer folder with an English and a German resource module. Nothing is started yet: a
// test prepares its failures or settings first and then calls InitInstance itself.
class AppTest : public ::testing::Test {
  protected:
    AppTest() : app(fakes.platform(), kOwnModule) {
        fakes.moduleInfo.moduleFiles[kOwnModule] = L"C:\\Viewer\\SheafBatchPrint.dll";
        // Module 0 stands for the running program. Its path is the file that the hand-off starts
        // as the printing instance.
        fakes.moduleInfo.moduleFiles[0] = L"C:\\Viewer\\Plansight.exe";
        fakes.moduleInfo.AddResourceModule(L"C:\\Viewer\\en-US\\SheafBatchPrintRes.dll", kEnglish);
        fakes.moduleInfo.AddResourceModule(L"C:\\Viewer\\de-DE\\SheafBatchPrintRes.dll", kGerman);
        fakes.moduleInfo.strings[{kEnglish, IDS_CAPTION}] = L"Batch Print";
        fakes.moduleInfo.strings[{kGerman, IDS_CAPTION}] = L"Stapeldruck";
        fakes.moduleInfo.strings[{kEnglish, IDS_NOTHING_TO_PRINT_BEFORE}] = L"The job";
        fakes.moduleInfo.strings[{kEnglish, IDS_NOTHING_TO_PRINT_AFTER}] = L"prints nothing.";
        callbackCalls = 0;
    }
    // Adds an entry to the job without creating the file, so a test chooses whether the document
    // exists.
    void AddDocumentEntry(const wchar_t* folder, const wchar_t* name) {
        CBatchPrintProp e;
        SetString(e.folder, folder);
        SetString(e.fileName, name);
        app.jobEntries.Append(e);
    }

    // Declared before app, so that it is destroyed after it: the app uses these services until its
    // end.
    FakePlatform fakes;
    CSheafBatchPrintApp app;
    CommonPrintProperties hostSettings;
};

TEST_F(AppTest, InitInstanceLoadsTheLocaleModuleAndMakesTheName) {
    // Registry text is stored with its terminating null, hence 6 characters for the five of
    // "de-DE".
    fakes.registry.SetValue(L"HKLM\\SOFTWARE\\Vantrel\\Plansight\\Settings", L"Locale",
                            registry::kTypeString, std::wstring(L"de-DE", 6));
    // Queued in lower case; the app must turn it into upper case, as the expected name shows.
    fakes.uniqueIds.queued.push_back(L"6f9619ff-8b86-d011-b42d-00c04fc964ff");
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.resourceModule, kGerman);
    EXPECT_EQ(app.resourceModulePath, L"C:\\Viewer\\de-DE\\SheafBatchPrintRes.dll");
    EXPECT_EQ(app.caption, L"Stapeldruck");
    EXPECT_EQ(app.productName, L"Vantrel Plansight");
    EXPECT_EQ(app.sharedRecordName, L"6F9619FF-8B86-D011-B42D-00C04FC964FF");

    EXPECT_TRUE(app.InitInstance()) << "a second start changes nothing";
    // One load attempt in total: the second InitInstance returns true without loading the module
    // again.
    EXPECT_EQ(fakes.moduleInfo.loadAttempts.size(), 1u);

    app.ExitInstance();
    EXPECT_EQ(app.resourceModule, 0u);
    EXPECT_TRUE(fakes.moduleInfo.loaded.empty()) << "the resource module is released";
}

// An identifier that cannot be made and one of the wrong form both give an empty name. Starting
// the app does not depend on it, since the name is tried again at the hand-off.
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
    // The user is told once that the module is missing, and resources are then looked up in the
    // module's own file.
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
    // The stored value carries a terminating null, which the string in the app does not have.
    EXPECT_EQ(value->data, app.sharedRecordName + L'\0');

    // The value is changed by hand to show whether the second call writes. As "other" survives,
    // the call is refused before it touches the registry.
    fakes.registry.SetValue(kPrintingKey, L"BatchPrint", registry::kTypeString, L"other");
    EXPECT_FALSE(app.PublishSharedRecord());
    EXPECT_EQ(fakes.registry.GetValue(kPrintingKey, L"BatchPrint")->data, L"other");
}

TEST_F(AppTest, PublishAvoidsARecordStillHeldByAnEarlierPrintingInstance) {
    app.InitInstance();
    const std::wstring oldName = app.sharedRecordName;
    // A name can outlive a print while the earlier instance still has the record open. Opening it
    // again would bring back its old contents, here a printDone that would end the new monitoring
    // at once.
    auto earlier = fakes.sharedMemory.HoldFromAnotherProcess(oldName);
    reinterpret_cast<CBatchPrintProp*>(fakes.sharedMemory.Bytes(oldName))->printDone = true;

    ASSERT_TRUE(app.PublishSharedRecord());
    EXPECT_NE(app.sharedRecordName, oldName);
    EXPECT_FALSE(app.sharedRecord->PrintDone()) << "old progress cannot end the new monitoring";
    EXPECT_EQ(fakes.registry.GetValue(kPrintingKey, L"BatchPrint")->data,
              app.sharedRecordName + L'\0');
}

// Without a record the printing instance can find, nothing is handed off.
struct NoRecordCase {
    const char* name;
    void (*fail)(FakePlatform&);
    int mappingsLeft;  // a record that was made stays with its holder
};

const NoRecordCase kNoRecordCases[] = {
    {"record cannot be created", [](FakePlatform& f) { f.sharedMemory.failCreate = true; }, 0},
    {"record cannot be mapped", [](FakePlatform& f) { f.sharedMemory.failMap = true; }, 0},
    {"name cannot be written",
     [](FakePlatform& f) { f.registry.FailValueWrites(registry::kAccessDenied); }, 1},
};

TEST_F(AppTest, NoRecordMeansNoHandOff) {
    for (const NoRecordCase& c : kNoRecordCases) {
        // A new platform for every row, as the failures stay set once they are made.
        FakePlatform f;
        CSheafBatchPrintApp fresh(f.platform(), kOwnModule);
        f.moduleInfo.moduleFiles[0] = L"C:\\Viewer\\Plansight.exe";
        f.fileSystem.AddFile(L"C:\\Plans\\a.sheaf");
        fresh.InitInstance();
        CBatchPrintProp entry;
        SetString(entry.folder, L"C:\\Plans");
        SetString(entry.fileName, L"a.sheaf");
        fresh.jobEntries.Append(entry);
        // 1 is the result of a wizard that ended with OK; the job also has an existing document,
        // so the record is the one obstacle left.
        fresh.runWizard = [](WindowHandle) { return 1; };
        bool monitorStarted = false;
        // Stands in for the start of the monitor and notes that it was called, which must not
        // happen here.
        fresh.startProgressMonitor = [&](std::unique_ptr<CProgressMonitor>, bool) {
            monitorStarted = true;
            return true;
        };
        // Set after everything else is prepared, so that it strikes the hand-off and not
        // InitInstance.
        c.fail(f);

        EXPECT_FALSE(fresh.ShowBatchPrintUI(0x77, &hostSettings, &CountCallback)) << c.name;
        EXPECT_TRUE(f.processes.started.empty()) << c.name;
        EXPECT_FALSE(monitorStarted) << c.name;
        // The host's callback is stored by a successful hand-off alone; otherwise a later cancel
        // would report a print that did not start.
        EXPECT_EQ(fresh.onFinished, nullptr) << c.name;
        EXPECT_EQ(f.sharedMemory.OpenMappings(), c.mappingsLeft) << c.name;
    }
}

// Gives the n-th name the app would make from a fresh source of identifiers. The counter starts at
// n - 1 because making a name moves it on by one, and the upper case matches the names of the app.
std::wstring NumberedName(int n) {
    FakeUniqueIds ids;
    ids.counter = n - 1;
    std::wstring text = *ids.CreateUniqueIdText();
    for (wchar_t& ch : text) ch = static_cast<wchar_t>(std::towupper(ch));
    return text;
}

TEST_F(AppTest, AHeldNameIsReplacedAtMostFourTimes) {
    // The name made at start is the first numbered one; every fresh name is
    // the next. Held names 1 to 4: the fourth fresh name (5) is free.
    std::vector<std::shared_ptr<void>> held;
    for (int n = 1; n <= 4; ++n)
        held.push_back(fakes.sharedMemory.HoldFromAnotherProcess(NumberedName(n)));
    // This uses up name 1. Publishing finds 1 to 4 held and makes 2, 3, 4 and 5 in turn, which
    // leaves the counter at 5.
    app.InitInstance();
    ASSERT_EQ(app.sharedRecordName, NumberedName(1));
    ASSERT_TRUE(app.PublishSharedRecord());
    EXPECT_EQ(app.sharedRecordName, NumberedName(5));
    EXPECT_EQ(fakes.uniqueIds.counter, 5) << "four fresh names were made";
    EXPECT_EQ(fakes.registry.GetValue(kPrintingKey, L"BatchPrint")->data, NumberedName(5) + L'\0');
    EXPECT_FALSE(app.sharedRecord->Existed());
}

TEST_F(AppTest, NoFreshNameMeansNoHandOff) {
    // Held names 1 to 5: after four fresh names that are all taken, give up.
    std::vector<std::shared_ptr<void>> held;
    for (int n = 1; n <= 6; ++n)
        held.push_back(fakes.sharedMemory.HoldFromAnotherProcess(NumberedName(n)));
    // The last record tried is marked as done. If the app kept it after giving up, PrintDone would
    // be true below.
    reinterpret_cast<CBatchPrintProp*>(fakes.sharedMemory.Bytes(NumberedName(5)))->printDone = true;
    app.InitInstance();
    EXPECT_FALSE(app.PublishSharedRecord());
    EXPECT_EQ(fakes.uniqueIds.counter, 5) << "no fifth fresh name is made";
    EXPECT_FALSE(app.sharedRecord->HasView()) << "no old record is kept";
    EXPECT_FALSE(app.sharedRecord->PrintDone());
    EXPECT_EQ(fakes.sharedMemory.OpenMappings(), 0);

    // A unique id that fails or repeats gives no fresh name either.
    for (bool failing : {true, false}) {
        FakePlatform f;
        CSheafBatchPrintApp other(f.platform(), kOwnModule);
        other.InitInstance();
        // The name made at the start is held, so publishing needs a fresh one and depends on the
        // identifier source set up next.
        auto earlier = f.sharedMemory.HoldFromAnotherProcess(other.sharedRecordName);
        if (failing)
            f.uniqueIds.fail = true;
        else
            f.uniqueIds.queued.push_back(other.sharedRecordName);
        // A repeated identifier leads back to the held record, so it must be refused like a
        // missing one and not be opened.
        EXPECT_FALSE(other.PublishSharedRecord()) << (failing ? "failing id" : "repeated id");
        EXPECT_FALSE(other.sharedRecord->HasView());
    }
}

TEST_F(AppTest, AnEmptyNameIsMadeAgainAtTheHandOff) {
    fakes.uniqueIds.fail = true;
    app.InitInstance();
    ASSERT_EQ(app.sharedRecordName, L"");
    fakes.uniqueIds.fail = false;
    ASSERT_TRUE(app.PublishSharedRecord());
    // 32 digits and 4 hyphens make 36 characters; the braces are not part of the name.
    EXPECT_EQ(app.sharedRecordName.size(), 36u);
    EXPECT_EQ(fakes.registry.GetValue(kPrintingKey, L"BatchPrint")->data,
              app.sharedRecordName + L'\0');
}

TEST_F(AppTest, AnEmptyNameIsPublishedEmptyAndNothingIsHandedOff) {
    fakes.uniqueIds.fail = true;
    app.InitInstance();
    // A value left from an earlier print. If it stayed, the printing instance could look for a
    // record that does not belong to this print.
    fakes.registry.SetValue(kPrintingKey, L"BatchPrint", registry::kTypeString,
                            std::wstring(L"stale", 6));
    fakes.fileSystem.AddFile(L"C:\\Plans\\a.sheaf");
    AddDocumentEntry(L"C:\\Plans", L"a.sheaf");
    app.runWizard = [](WindowHandle) { return 1; };
    EXPECT_FALSE(app.ShowBatchPrintUI(0x77, &hostSettings, &CountCallback));
    auto value = fakes.registry.GetValue(kPrintingKey, L"BatchPrint");
    ASSERT_TRUE(value);
    // The value is one terminating null, that is, an empty text and not a deleted value.
    EXPECT_EQ(value->data, std::wstring(1, L'\0')) << "\"BatchPrint\" is written empty";
    EXPECT_TRUE(fakes.processes.started.empty());
    EXPECT_EQ(fakes.sharedMemory.OpenMappings(), 0) << "no unnamed record is opened";
}

TEST_F(AppTest, PublishFailsWhenThePrintingKeyCannotBeOpened) {
    app.InitInstance();
    // Failing a parent key is enough to keep the printing key below it from being opened.
    fakes.registry.FailKey(L"HKCU\\Software\\AppDataLow", registry::kAccessDenied);
    EXPECT_FALSE(app.PublishSharedRecord());
    EXPECT_TRUE(app.sharedRecord) << "the holder stays";
}

TEST_F(AppTest, SetBatchPrintPropStoresIntoTheOpenRecordOnly) {
    app.InitInstance();
    CBatchPrintProp props;
    props.progressCount = 5;
    SetString(props.common.paperName, L"A3");
    // There is no record yet, so the call has nowhere to store the values and just notes that they
    // came.
    app.SetBatchPrintProp(&props);
    EXPECT_TRUE(app.propsReceived) << "received even without a record";

    app.PublishSharedRecord();
    // Set as the printing instance would set it, to show that a later store by the host keeps it.
    app.sharedRecord->Record()->printFailed = 1;
    app.SetBatchPrintProp(&props);
    EXPECT_EQ(app.sharedRecord->ProgressCount(), 5);
    EXPECT_STREQ(app.sharedRecord->Record()->common.paperName, L"A3");
    EXPECT_EQ(app.sharedRecord->PrintFailed(), 1);

    // Reset first, because the earlier calls left it true and the refusal could not be seen.
    app.propsReceived = false;
    app.SetBatchPrintProp(nullptr);
    EXPECT_FALSE(app.propsReceived) << "a null record is refused";
}

TEST_F(AppTest, CancelCallsBackAndStopsOnlyARunningProcess) {
    app.InitInstance();
    // Before any hand-off there is neither a callback nor a process, so a cancel must do nothing.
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
    // An exit code marks the process as ended. The app must not terminate it, but still calls back
    // and gives up its handle.
    fakes.processes.exitCodes[app.printProcess] = 3;  // ended by itself
    app.CancelBatchPrint();
    EXPECT_EQ(callbackCalls, 2);
    EXPECT_EQ(fakes.processes.terminated.size(), 1u);
    EXPECT_EQ(app.printProcess, 0u);
}

// The callback has no argument for the app, so it finds it through this pointer, which the test
// sets and clears again.
CSheafBatchPrintApp* reentered = nullptr;
int reentrantCalls = 0;
void SBP_CDECL CancelAgain() {
    ++reentrantCalls;
    if (reentrantCalls > 3) return;  // bounded, so a fault fails instead of hanging
    reentered->CancelBatchPrint();
}

// The outer cancel calls the callback, which cancels again. The nested call must not call back,
// but it ends the process; the outer one then has to find the handle already gone, or it would
// terminate and close it a second time.
TEST_F(AppTest, ACallbackThatCancelsAgainIsNotCalledAgain) {
    app.InitInstance();
    reentered = &app;
    reentrantCalls = 0;
    app.onFinished = &CancelAgain;
    app.printProcess = fakes.processes.Start(L"x.exe", L"", 0);
    const ProcessHandle running = app.printProcess;
    app.CancelBatchPrint();
    EXPECT_EQ(reentrantCalls, 1);
    ASSERT_EQ(fakes.processes.terminated.size(), 1u) << "the nested call still stops it";
    EXPECT_EQ(fakes.processes.terminated[0], running);
    EXPECT_EQ(fakes.processes.OpenHandles(), 0);
    EXPECT_EQ(app.printProcess, 0u);

    app.CancelBatchPrint();
    // The guard covers just the time of the call and is lifted after it, so a new cancel reaches
    // the host again.
    EXPECT_EQ(reentrantCalls, 2) << "a later cancel calls back again";
    reentered = nullptr;
}

TEST_F(AppTest, NoProcessHandleIsLeftAfterCancelOrUnload) {
    app.InitInstance();
    fakes.fileSystem.AddFile(L"C:\\Plans\\a.sheaf");
    AddDocumentEntry(L"C:\\Plans", L"a.sheaf");
    app.runWizard = [](WindowHandle) { return 1; };
    ASSERT_TRUE(app.ShowBatchPrintUI(0x77, &hostSettings, &CountCallback));
    ASSERT_TRUE(app.ShowBatchPrintUI(0x77, &hostSettings, &CountCallback));
    EXPECT_EQ(fakes.processes.started.size(), 2u);
    // Two processes were started, but the app keeps one handle: each start replaces the handle
    // before it.
    EXPECT_EQ(fakes.processes.OpenHandles(), 1) << "the earlier handle is closed at the next start";
    app.CancelBatchPrint();
    EXPECT_EQ(fakes.processes.OpenHandles(), 0);

    // Started again so that ExitInstance meets an open handle; the cancel above has already closed
    // the last one.
    ASSERT_TRUE(app.ShowBatchPrintUI(0x77, &hostSettings, &CountCallback));
    EXPECT_EQ(fakes.processes.OpenHandles(), 1);
    app.ExitInstance();
    EXPECT_EQ(fakes.processes.OpenHandles(), 0) << "unloading closes the running one's handle";
    EXPECT_TRUE(fakes.processes.terminated.empty() || fakes.processes.terminated.size() == 1u);
}

TEST_F(AppTest, ExitInstanceClosesAndReleasesTheSharedRecord) {
    app.InitInstance();
    ASSERT_TRUE(app.PublishSharedRecord());
    // The printing instance still holds the record, so what is left in it
    // can be seen after the module let go.
    auto printing = fakes.sharedMemory.HoldFromAnotherProcess(app.sharedRecordName);
    CBatchPrintProp props;
    SetString(props.common.printerName, L"PDF");
    SetString(props.fileName, L"a.sheaf");
    SetString(props.pageSize, L"A1");
    app.SetBatchPrintProp(&props);
    // Stays valid after ExitInstance, because the other holder keeps the memory alive.
    const auto* left =
        reinterpret_cast<const CBatchPrintProp*>(fakes.sharedMemory.Bytes(app.sharedRecordName));
    ASSERT_NE(left->common.printerName, nullptr);

    app.ExitInstance();
    EXPECT_FALSE(app.sharedRecord) << "the holder is released";
    EXPECT_EQ(fakes.sharedMemory.views, 0) << "the view is unmapped";
    EXPECT_EQ(fakes.sharedMemory.OpenMappings(), 0) << "the mapping is closed";
    EXPECT_EQ(left->common.printerName, nullptr) << "the strings are freed";
    EXPECT_EQ(left->fileName, nullptr);
    EXPECT_EQ(left->pageSize, nullptr);
}

// Flags come from a host whose compiler may store true as another byte than 1. They are taken over
// as 0 or 1, so that later comparisons of the bool fields behave.
TEST_F(AppTest, HostFlagsOfAnyNonZeroByteAreTrue) {
    app.InitInstance();
    // 2 is a cancelled wizard. The host's settings are taken over before it runs, so no hand-off
    // is needed to check them.
    app.runWizard = [](WindowHandle) { return 2; };
    const std::size_t flags[] = {offsetof(CommonPrintProperties, usePrinterName),
                                 offsetof(CommonPrintProperties, useHPIP),
                                 offsetof(CommonPrintProperties, hostFlag),
                                 offsetof(CommonPrintProperties, hpipExcludeEModel),
                                 offsetof(CommonPrintProperties, collate),
                                 offsetof(CommonPrintProperties, reverseOrder),
                                 offsetof(CommonPrintProperties, useSheafPaperSize),
                                 offsetof(CommonPrintProperties, fitToPaper),
                                 offsetof(CommonPrintProperties, useDefaultResolution),
                                 offsetof(CommonPrintProperties, printAsImage)};
    for (unsigned char byte : {0x02, 0xFF}) {
        // The host's record as another compiler may have left it.
        CommonPrintProperties host;
        for (std::size_t offset : flags) reinterpret_cast<unsigned char*>(&host)[offset] = byte;
        app.ShowBatchPrintUI(0x77, &host, nullptr);
        // Compared as bytes, since a comparison as bool could accept a value of 2 without
        // noticing.
        const auto* taken = reinterpret_cast<const unsigned char*>(&app.defaultProps.common);
        for (std::size_t offset : flags)
            EXPECT_EQ(taken[offset], 1) << "flag at " << offset << " from byte " << int(byte);
    }
}

TEST_F(AppTest, DeleteTemporaryJobFileOnlyDeletesTemporaryFiles) {
    fakes.fileSystem.AddFile(L"C:\\Jobs\\week.bpj");
    app.jobFilePath = L"C:\\Jobs\\week.bpj";
    // The flag is false, so the call leaves both the file and its path alone: a job the user saved
    // must survive.
    app.DeleteTemporaryJobFile();
    EXPECT_TRUE(fakes.fileSystem.Exists(L"C:\\Jobs\\week.bpj"));
    EXPECT_EQ(app.jobFilePath, L"C:\\Jobs\\week.bpj");

    app.jobFileIsTemporary = true;
    app.DeleteTemporaryJobFile();
    EXPECT_FALSE(fakes.fileSystem.Exists(L"C:\\Jobs\\week.bpj"));
    // The path and the flag are cleared together with the file. A second call then has nothing to
    // delete, and a job saved later is not taken for a temporary one.
    EXPECT_EQ(app.jobFilePath, L"");
    EXPECT_FALSE(app.jobFileIsTemporary);
}

TEST_F(AppTest, CountsAndExistenceGoThroughFileSearches) {
    fakes.fileSystem.AddFile(L"C:\\Plans\\a.sheaf");
    fakes.fileSystem.AddFile(L"C:\\Plans\\b.sheaf");
    fakes.fileSystem.AddFile(L"C:\\Plans\\c.sheafx");
    fakes.fileSystem.AddFolder(L"C:\\Plans\\d.sheaf");
    // A folder counts as existing too, and upper or lower case makes no difference.
    EXPECT_TRUE(app.PathExists(L"c:\\plans"));
    EXPECT_TRUE(app.PathExists(L"C:\\Plans\\A.SHEAF"));
    // The file "c.sheafx" is there, but a longer name that merely starts the same way is no match.
    EXPECT_FALSE(app.PathExists(L"C:\\Plans\\c.sheaf"));
    EXPECT_EQ(app.CountSheafFiles(L"C:\\Plans"), 3);
    // A missing folder gives 0 and not an error.
    EXPECT_EQ(app.CountSheafFiles(L"C:\\Nowhere"), 0);
}

TEST_F(AppTest, ShowRefusesANullRecordAndACancelledWizardStartsNothing) {
    app.InitInstance();
    // No wizard has been set yet: a null record is refused before one is needed.
    EXPECT_FALSE(app.ShowBatchPrintUI(0x77, nullptr, &CountCallback));
    app.runWizard = [](WindowHandle) { return 2; };
    EXPECT_FALSE(app.ShowBatchPrintUI(0x77, &hostSettings, &CountCallback));
    EXPECT_TRUE(fakes.processes.started.empty());
    EXPECT_EQ(app.onFinished, nullptr);
    EXPECT_FALSE(app.sharedRecord);
}

// Only a frame that ended with OK hands off: Cancel, and -1 for a frame
// that could not be made, start nothing, also for a job that would print.
TEST_F(AppTest, AWizardThatDidNotEndWithOkStartsNothing) {
    app.InitInstance();
    fakes.fileSystem.AddFile(L"C:\\Plans\\a.sheaf");
    AddDocumentEntry(L"C:\\Plans", L"a.sheaf");
    // The job has a path and an existing document, so the result of the wizard is the one reason
    // why nothing starts.
    app.jobFilePath = L"C:\\Jobs\\a.bpj";
    for (int result : {2, -1, 0, 6}) {
        SCOPED_TRACE(result);
        app.runWizard = [result](WindowHandle) { return result; };
        EXPECT_FALSE(app.ShowBatchPrintUI(0x77, &hostSettings, &CountCallback));
    }
    EXPECT_TRUE(fakes.processes.started.empty());
    EXPECT_EQ(app.onFinished, nullptr);
    EXPECT_FALSE(app.sharedRecord);
    EXPECT_TRUE(fakes.messageBoxes.shown.empty());
}

TEST_F(AppTest, AJobWithoutEntriesIsToldAndNotHandedOff) {
    app.InitInstance();
    app.jobFilePath = L"C:\\Jobs\\empty.bpj";
    app.runWizard = [](WindowHandle) { return 1; };
    EXPECT_FALSE(app.ShowBatchPrintUI(0x77, &hostSettings, &CountCallback));
    // The message is put together from the text before, the job path in quotes and the text after.
    // A job without any entry stops here, unlike one whose documents are missing.
    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes.shown[0].text, L"The job \"C:\\Jobs\\empty.bpj\" prints nothing.");
    EXPECT_TRUE(fakes.processes.started.empty());
    EXPECT_FALSE(app.sharedRecord);
    EXPECT_EQ(app.onFinished, nullptr);
}

TEST_F(AppTest, ShowDeletesAnEarlierTemporaryJobFileFirst) {
    app.InitInstance();
    fakes.fileSystem.AddFile(L"C:\\Temp\\week.bpj");
    app.jobFilePath = L"C:\\Temp\\week.bpj";
    app.jobFileIsTemporary = true;
    // The wizard is cancelled, which shows that the old file is deleted whatever its result.
    app.runWizard = [](WindowHandle) { return 2; };
    app.ShowBatchPrintUI(0x77, &hostSettings, nullptr);
    EXPECT_FALSE(fakes.fileSystem.Exists(L"C:\\Temp\\week.bpj"));
    EXPECT_EQ(app.jobFilePath, L"");
}

TEST_F(AppTest, HandOffOfAJobWithoutExistingDocuments) {
    app.InitInstance();
    // The entry names a document that is not there. The user is told, but the job is still handed
    // off, with a total of 0.
    AddDocumentEntry(L"C:\\Plans", L"gone.sheaf");
    app.jobFilePath = L"C:\\My Jobs\\week 1.bpj";
    app.runWizard = [](WindowHandle) { return 1; };
    bool monitorVisible = true;
    std::int32_t monitorTotal = -1;
    // The hook owns the monitor, which is destroyed when it returns, so the total is read inside.
    app.startProgressMonitor = [&](std::unique_ptr<CProgressMonitor> monitor, bool visible) {
        monitorTotal = monitor->total();
        monitorVisible = visible;
        return true;
    };

    ASSERT_TRUE(app.ShowBatchPrintUI(0x77, &hostSettings, &CountCallback));
    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes.shown[0].text,
              L"The job \"C:\\My Jobs\\week 1.bpj\" prints nothing.");
    // The window passed to ShowBatchPrintUI owns the message.
    EXPECT_EQ(fakes.messageBoxes.shown[0].owner, 0x77u);
    EXPECT_EQ(fakes.messageBoxes.shown[0].flags, mb::kOk | mb::kIconInformation);
    ASSERT_EQ(fakes.processes.started.size(), 1u);
    EXPECT_EQ(fakes.processes.started[0].file, L"C:\\Viewer\\Plansight.exe");
    EXPECT_EQ(fakes.processes.started[0].parameters, L"C:\\My Jobs\\week 1.bpj")
        << "passed unquoted, as one parameter text";
    EXPECT_EQ(monitorTotal, 0);
    // With nothing to print, the monitor is started hidden.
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
    // Leaves an open record with contents behind, so that the hand-off has something to replace
    // and does not fail because a record is already held.
    app.PublishSharedRecord();
    app.SetBatchPrintProp(&app.jobEntries.At(0));
    ASSERT_TRUE(app.ShowBatchPrintUI(0x77, &hostSettings, nullptr));
    // The file gives 1 and the folder, though empty, gives 1 more.
    EXPECT_EQ(app.documentTotal, 2) << "the empty folder counts as one";
    EXPECT_EQ(app.sharedRecord->ProgressCount(), 0) << "a fresh record";
    EXPECT_TRUE(fakes.messageBoxes.shown.empty());
}

TEST_F(AppTest, HandOffStopsWithoutExecutablePathOrPublishedName) {
    app.InitInstance();
    app.runWizard = [](WindowHandle) { return 1; };
    fakes.fileSystem.AddFile(L"C:\\Plans\\a.sheaf");
    AddDocumentEntry(L"C:\\Plans", L"a.sheaf");

    // Without the path of the running program there is no file to start, so the hand-off fails.
    fakes.moduleInfo.moduleFiles.erase(0);
    EXPECT_FALSE(app.ShowBatchPrintUI(0x77, &hostSettings, nullptr));
    // Put back, so that the second failure can come from the registry alone.
    fakes.moduleInfo.moduleFiles[0] = L"C:\\Viewer\\Plansight.exe";
    fakes.registry.FailKey(L"HKCU\\Software\\AppDataLow", registry::kAccessDenied);
    EXPECT_FALSE(app.ShowBatchPrintUI(0x77, &hostSettings, nullptr));
    EXPECT_TRUE(fakes.processes.started.empty());
}

}  // namespace
