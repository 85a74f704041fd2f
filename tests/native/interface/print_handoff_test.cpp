// The hand-off of a print to its monitor, through ShowBatchPrintUI on
// fakes: a printing instance that cannot be started, the monitor's own copy
// of the print, one callback per print, and a new wizard while a print is
// monitored.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "../handoff/progress_monitor_fixture.h"
#include "interface/batch_print_app.h"
#include "platform/fake/fake_platform.h"
#include "settings/resource_ids.h"

namespace {

constexpr ModuleHandle kOwnModule = 0x10000000;
constexpr ModuleHandle kEnglish = 0x20000001;
constexpr WindowHandle kHostWindow = 0x77;

int firstCalls = 0;
int secondCalls = 0;
void SBP_CDECL FirstCallback() { ++firstCalls; }
void SBP_CDECL SecondCallback() { ++secondCalls; }

class PrintHandOffTest : public ::testing::Test {
  protected:
    // The wizard's finish for an application: the job saved to a temporary
    // file.
    std::function<int(WindowHandle)> WizardFinishingFor(CSheafBatchPrintApp& target) {
        return [this, &target](WindowHandle) {
            target.jobEntries.RemoveAll();
            for (const wchar_t* name : nextJob) {
                CBatchPrintProp entry;
                SetString(entry.folder, L"C:\\Plans");
                SetString(entry.fileName, name);
                target.jobEntries.Append(entry);
            }
            target.jobFilePath = nextJobFile;
            target.jobFileIsTemporary = true;
            fakes.fileSystem.AddFile(nextJobFile);
            return 1;
        };
    }

    PrintHandOffTest() : app(fakes.platform(), kOwnModule) {
        fakes.moduleInfo.moduleFiles[kOwnModule] = L"C:\\Viewer\\SheafBatchPrint.dll";
        fakes.moduleInfo.moduleFiles[0] = L"C:\\Viewer\\Plansight.exe";
        fakes.moduleInfo.AddResourceModule(L"C:\\Viewer\\en-US\\SheafBatchPrintRes.dll", kEnglish);
        fakes.moduleInfo.strings[{kEnglish, IDS_CAPTION}] = L"Batch Print";
        fakes.moduleInfo.strings[{kEnglish, IDS_PRINTING_NOT_STARTED}] = L"Not started.";
        fakes.moduleInfo.strings[{kEnglish, IDS_PRINTING_FAILED}] = L"Printing failed.";
        fakes.fileSystem.AddFolder(L"C:\\Temp");
        fakes.fileSystem.AddFile(L"C:\\Plans\\a.sheaf");
        fakes.fileSystem.AddFile(L"C:\\Plans\\b.sheaf");
        app.InitInstance();
        firstCalls = secondCalls = 0;
        app.runWizard = WizardFinishingFor(app);
        app.startProgressMonitor = [this](std::unique_ptr<CProgressMonitor> monitor, bool) {
            monitors.push_back(std::move(monitor));
            views.push_back(std::make_unique<monitortest::FakeView>());
            monitors.back()->Attach(*views.back());
            return true;
        };
    }

    // The printing instance of the n-th print (from 0) goes, as it does
    // after its last write.
    void EndInstance(std::size_t n) {
        auto it = fakes.processes.duplicateOf.begin();  // one duplicate per monitor
        std::advance(it, static_cast<std::ptrdiff_t>(n));
        fakes.processes.EndProcess(it->second, 0);
    }

    // What the printing instance of the print started last writes.
    void WriteCount(std::int32_t count) {
        unsigned char* bytes = fakes.sharedMemory.Bytes(app.sharedRecordName);
        ASSERT_NE(bytes, nullptr);
        std::memcpy(bytes + offsetof(CBatchPrintProp, progressCount), &count, sizeof(count));
    }

    FakePlatform fakes;
    CSheafBatchPrintApp app;
    CommonPrintProperties hostSettings;
    std::vector<const wchar_t*> nextJob{L"a.sheaf", L"b.sheaf"};
    std::wstring nextJobFile = L"C:\\Temp\\print 1.bpj";
    std::vector<std::unique_ptr<CProgressMonitor>> monitors;
    std::vector<std::unique_ptr<monitortest::FakeView>> views;
};

TEST_F(PrintHandOffTest, APrintingInstanceThatCannotStartIsReportedAndLeavesNothing) {
    fakes.processes.failStart = true;
    EXPECT_FALSE(app.ShowBatchPrintUI(kHostWindow, &hostSettings, &FirstCallback));
    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes.shown[0].text, L"Not started.");
    EXPECT_EQ(fakes.messageBoxes.shown[0].caption, L"Batch Print");
    EXPECT_EQ(fakes.messageBoxes.shown[0].owner, kHostWindow);
    EXPECT_EQ(fakes.messageBoxes.shown[0].flags, mb::kOk | mb::kIconExclamation);
    EXPECT_TRUE(monitors.empty()) << "no progress dialog";
    EXPECT_FALSE(fakes.fileSystem.Exists(L"C:\\Temp\\print 1.bpj"));
    EXPECT_EQ(app.jobFilePath, L"");
    EXPECT_EQ(app.onFinished, nullptr);
    app.CancelBatchPrint();
    EXPECT_EQ(firstCalls, 0) << "no print to call back for";
}

TEST_F(PrintHandOffTest, TheMonitorKeepsItsOwnCopyOfThePrint) {
    ASSERT_TRUE(app.ShowBatchPrintUI(kHostWindow, &hostSettings, &FirstCallback));
    ASSERT_EQ(monitors.size(), 1u);
    CProgressMonitor& monitor = *monitors[0];
    EXPECT_EQ(monitor.total(), 2);
    EXPECT_EQ(monitor.jobFilePath(), L"C:\\Temp\\print 1.bpj");
    EXPECT_EQ(app.jobFilePath, L"") << "the application forgets the temporary file";
    EXPECT_FALSE(app.jobFileIsTemporary);
    EXPECT_TRUE(fakes.fileSystem.Exists(L"C:\\Temp\\print 1.bpj"));
    EXPECT_EQ(fakes.processes.duplicateOf.size(), 1u);

    // The application's state changes under it: its record closed (as the
    // printer settings page of a new wizard does), its process handle
    // closed, its fields set for another print.
    WriteCount(1);
    CloseSharedRecord(*app.sharedRecord);
    app.sharedRecord.reset();
    app.documentTotal = 9;
    app.openLogWhenDone = true;
    app.onFinished = &SecondCallback;
    monitor.Tick();
    EXPECT_EQ(views[0]->progress, std::vector<std::int32_t>{1}) << "its own view of the record";
    WriteCount(2);
    EndInstance(0);
    monitor.Tick();
    ASSERT_EQ(views[0]->closes, 1) << "its own total";
    EXPECT_EQ(firstCalls, 1) << "its own callback";
    EXPECT_EQ(secondCalls, 0);
    EXPECT_TRUE(fakes.processes.runs.empty()) << "its own log choice";
    EXPECT_FALSE(fakes.fileSystem.Exists(L"C:\\Temp\\print 1.bpj")) << "its own temporary file";
}

// The log beside a saved job is an earlier print's until the instance writes
// it again: the application notes it before it starts the instance.
TEST_F(PrintHandOffTest, OnlyALogWrittenAfterTheHandOffIsOpened) {
    fakes.fileSystem.AddFile(L"C:\\Jobs\\week.bpj");
    fakes.fileSystem.AddFile(L"C:\\Jobs\\week.log", "an earlier print's log");
    app.runWizard = [this](WindowHandle) {
        app.jobEntries.RemoveAll();
        CBatchPrintProp entry;
        SetString(entry.folder, L"C:\\Plans");
        SetString(entry.fileName, L"a.sheaf");
        app.jobEntries.Append(entry);
        app.jobFilePath = L"C:\\Jobs\\week.bpj";
        app.openLogWhenDone = true;
        return 1;
    };
    for (const bool rewritten : {false, true}) {
        SCOPED_TRACE(rewritten ? "written by this print" : "left from an earlier print");
        ASSERT_TRUE(app.ShowBatchPrintUI(kHostWindow, &hostSettings, &FirstCallback));
        if (rewritten) fakes.fileSystem.AddFile(L"C:\\Jobs\\week.log", "this print's log");
        WriteCount(1);
        EndInstance(monitors.size() - 1);
        monitors.back()->Tick();
        ASSERT_EQ(views.back()->closes, 1);
        EXPECT_EQ(fakes.processes.runs.size(), rewritten ? 1u : 0u);
    }
}

TEST_F(PrintHandOffTest, ASavedJobStaysTheApplicationsJobAfterTheHandOff) {
    app.runWizard = [this](WindowHandle) {
        CBatchPrintProp entry;
        SetString(entry.folder, L"C:\\Plans");
        SetString(entry.fileName, L"a.sheaf");
        app.jobEntries.Append(entry);
        app.jobFilePath = L"C:\\Jobs\\week.bpj";
        return 1;
    };
    ASSERT_TRUE(app.ShowBatchPrintUI(kHostWindow, &hostSettings, &FirstCallback));
    EXPECT_EQ(app.jobFilePath, L"C:\\Jobs\\week.bpj") << "read again by the next wizard";
}

TEST_F(PrintHandOffTest, ACancelledPrintCallsTheHostOnce) {
    ASSERT_TRUE(app.ShowBatchPrintUI(kHostWindow, &hostSettings, &FirstCallback));
    const ProcessHandle instance = app.printProcess;
    app.CancelBatchPrint();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(fakes.processes.exitCodes[instance], 0u) << "the running instance is ended";
    monitors[0]->Tick();
    EXPECT_EQ(views[0]->closes, 1) << "the monitor goes";
    EXPECT_TRUE(fakes.messageBoxes.shown.empty()) << "without a failure warning";
    EXPECT_FALSE(fakes.fileSystem.Exists(L"C:\\Temp\\print 1.bpj"));
    EXPECT_EQ(firstCalls, 1) << "and without a second callback";
    app.CancelBatchPrint();
    EXPECT_EQ(firstCalls, 1);
}

TEST_F(PrintHandOffTest, APrintTheMonitorEndedIsNotCalledBackAgainByCancel) {
    ASSERT_TRUE(app.ShowBatchPrintUI(kHostWindow, &hostSettings, &FirstCallback));
    WriteCount(2);
    monitors[0]->Tick();
    EXPECT_EQ(firstCalls, 1);
    app.CancelBatchPrint();
    EXPECT_EQ(firstCalls, 1);
}

// The host opens the wizard again and prints while the first print is still
// monitored: both prints end and call back, each its own callback, and the
// first one's job file is not deleted under its printing instance.
TEST_F(PrintHandOffTest, ANewWizardWhileAPrintIsMonitoredLeavesThatPrintWhole) {
    ASSERT_TRUE(app.ShowBatchPrintUI(kHostWindow, &hostSettings, &FirstCallback));
    const std::wstring firstRecord = app.sharedRecordName;
    auto heldByFirstInstance = fakes.sharedMemory.HoldFromAnotherProcess(firstRecord);
    unsigned char* first = fakes.sharedMemory.Bytes(firstRecord);
    std::int32_t one = 1;
    std::memcpy(first + offsetof(CBatchPrintProp, progressCount), &one, sizeof(one));
    monitors[0]->Tick();

    nextJob = {L"a.sheaf"};
    nextJobFile = L"C:\\Temp\\print 2.bpj";
    ASSERT_TRUE(app.ShowBatchPrintUI(kHostWindow, &hostSettings, &SecondCallback));
    EXPECT_TRUE(fakes.fileSystem.Exists(L"C:\\Temp\\print 1.bpj"))
        << "the first print's job file outlives the second call's start";
    EXPECT_NE(app.sharedRecordName, firstRecord) << "a fresh record for the second print";
    ASSERT_EQ(monitors.size(), 2u);

    monitors[0]->Tick();
    EXPECT_EQ(views[0]->closes, 0) << "the first print goes on";
    std::int32_t two = 2;
    std::memcpy(first + offsetof(CBatchPrintProp, progressCount), &two, sizeof(two));
    EndInstance(0);
    monitors[0]->Tick();
    EXPECT_EQ(views[0]->closes, 1);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_FALSE(fakes.fileSystem.Exists(L"C:\\Temp\\print 1.bpj"));

    WriteCount(1);
    EndInstance(1);
    monitors[1]->Tick();
    EXPECT_EQ(views[1]->closes, 1);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_FALSE(fakes.fileSystem.Exists(L"C:\\Temp\\print 2.bpj"));
}

// After the hand-off the application's record is the running print's:
// SetBatchPrintProp stores the whole host record into it, progress fields
// included, so a host record with printDone set ends that print.
TEST_F(PrintHandOffTest, AHostRecordWithPrintDoneGivenWhileAPrintRunsEndsIt) {
    ASSERT_TRUE(app.ShowBatchPrintUI(kHostWindow, &hostSettings, &FirstCallback));
    WriteCount(1);
    monitors[0]->Tick();
    ASSERT_EQ(views[0]->closes, 0);

    CBatchPrintProp host;
    host.printDone = 1;
    app.SetBatchPrintProp(&host);
    const unsigned char* bytes = fakes.sharedMemory.Bytes(app.sharedRecordName);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[offsetof(CBatchPrintProp, printDone)], 1)
        << "the printing instance reads the stop from the record";
    std::int32_t count = -1;
    std::memcpy(&count, bytes + offsetof(CBatchPrintProp, progressCount), sizeof(count));
    EXPECT_EQ(count, 0) << "the host's count replaces the instance's";

    // The dialog takes it for the end of printing and waits for the
    // instance, which sees the stop in the record and ends.
    fakes.processes.EndProcess(app.printProcess, 1);
    monitors[0]->Tick();
    EXPECT_EQ(views[0]->closes, 1) << "the dialog takes it for the end of printing";
    EXPECT_EQ(firstCalls, 1);
    EXPECT_TRUE(fakes.messageBoxes.shown.empty()) << "printFailed kept its 0: no warning";
}

// Without a dialog no one would watch the print, tell its end or stop it:
// its instance is ended at once, and the print counts as not started.
TEST_F(PrintHandOffTest, ADialogThatCannotBeMadeIsNoPrintWatched) {
    app.startProgressMonitor = [](std::unique_ptr<CProgressMonitor>, bool) { return false; };
    EXPECT_FALSE(app.ShowBatchPrintUI(kHostWindow, &hostSettings, &FirstCallback));
    EXPECT_EQ(app.onFinished, nullptr);
    ASSERT_EQ(fakes.processes.started.size(), 1u);
    EXPECT_EQ(fakes.processes.terminated.size(), 1u) << "the unwatched instance is ended";
    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes.shown[0].text, L"Not started.");
    EXPECT_FALSE(fakes.fileSystem.Exists(L"C:\\Temp\\print 1.bpj"));
    EXPECT_EQ(app.jobFilePath, L"");
    EXPECT_EQ(app.printProcess, 0u);
    EXPECT_EQ(fakes.processes.OpenHandles(), 0);
    app.CancelBatchPrint();
    EXPECT_EQ(firstCalls, 0) << "no print to call back for";
}

// A second print that fails to start leaves the first one the print started
// last: a cancel calls the first one back and ends its instance, not only
// its dialog.
TEST_F(PrintHandOffTest, ACancelAfterAFailedSecondStartEndsTheFirstPrintsInstance) {
    const struct {
        const char* name;
        bool failStart;
        bool failDialog;
    } cases[] = {{"instance not started", true, false}, {"no dialog", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSheafBatchPrintApp fresh(fakes.platform(), kOwnModule);
        fresh.InitInstance();
        fresh.runWizard = WizardFinishingFor(fresh);
        fresh.startProgressMonitor = app.startProgressMonitor;
        firstCalls = secondCalls = 0;
        fakes.processes.failStart = false;
        nextJobFile = L"C:\\Temp\\print 1.bpj";
        ASSERT_TRUE(fresh.ShowBatchPrintUI(kHostWindow, &hostSettings, &FirstCallback));
        const ProcessHandle firstInstance = fresh.printProcess;
        ASSERT_NE(firstInstance, 0u);
        const std::size_t firstMonitor = monitors.size() - 1;

        nextJobFile = L"C:\\Temp\\print 2.bpj";
        fakes.processes.failStart = c.failStart;
        if (c.failDialog)
            fresh.startProgressMonitor = [](std::unique_ptr<CProgressMonitor>, bool) {
                return false;
            };
        EXPECT_FALSE(fresh.ShowBatchPrintUI(kHostWindow, &hostSettings, &SecondCallback));
        EXPECT_EQ(fresh.printProcess, firstInstance) << "the first print keeps its instance";
        EXPECT_EQ(fakes.processes.exitCodes[firstInstance], IProcesses::kStillActive);

        fresh.CancelBatchPrint();
        EXPECT_EQ(firstCalls, 1);
        EXPECT_EQ(secondCalls, 0);
        EXPECT_EQ(fakes.processes.exitCodes[firstInstance], 0u)
            << "the print called back for is the one whose instance ends";
        monitors[firstMonitor]->Tick();
        EXPECT_EQ(views[firstMonitor]->closes, 1);
        EXPECT_EQ(firstCalls, 1);
    }
}

}  // namespace
