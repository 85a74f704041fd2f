// The progress monitor's rules: when a print ends and how, the cancel
// question, a printing instance that ends without finishing, and one
// callback per print.
#include "handoff/progress_monitor.h"

#include <gtest/gtest.h>

#include "handoff/log_path.h"
#include "handoff/progress_status.h"
#include "progress_monitor_fixture.h"

namespace {

using namespace std::chrono_literals;
using monitortest::callbackCalls;
using monitortest::kDialogWindow;
using monitortest::MonitorTest;

// What the printing instance has written by one tick.
struct Write {
    // The three values are written to the record before the tick they belong to. The defaults let
    // a row list counts alone: {{1}, {2}, {3}} plays three ticks with done 0 and failed 0.
    std::int32_t count;
    // A raw byte and not a bool, so that a row can write 2 or 0xFF, which a bool would turn into
    // 1.
    unsigned char done = 0;
    std::int32_t failed = 0;
};

// One print as a table row: total and openLog go to Make, logExists puts a log on the disk, ticks
// are the writes to play, and the fields from endsAtTick on are the expected outcome. For warning
// and editor, true means exactly one message box or one started process, false means none.
struct EndCase {
    const char* name;
    std::int32_t total;
    std::vector<Write> ticks;
    bool openLog;
    bool logExists;
    int endsAtTick;  // -1: still monitoring after the last tick
    // The counts the view was given, in order. The list is shorter than ticks when a count
    // repeats, and empty when the count stays 0.
    std::vector<std::int32_t> progress;
    bool warning;
    bool editor;
};

// The rows keep the two ways to end apart: a count that reaches or passes the total (3 of 3, 5 of
// 2), and a done byte of exactly 1 (count 1 of 3 with done). In the last row the count is 0 of 2,
// so the done byte alone ends the print and the bar gets no value.
const EndCase kEndCases[] = {
    {"total 0 ends at the first tick without progress",
     0,
     {{0}},
     false,
     false,
     0,
     {},
     false,
     false},
    {"the count reaching the total ends",
     3,
     {{1}, {2}, {3}},
     false,
     false,
     2,
     {1, 2, 3},
     false,
     false},
    {"a count beyond the total ends", 2, {{5}}, false, false, 0, {5}, false, false},
    {"printDone below the total ends", 3, {{1}, {1, 1}}, false, false, 1, {1}, false, false},
    {"a printDone byte other than 1 is no end",
     3,
     {{1, 2}, {1, 0xFF}},
     false,
     false,
     -1,
     {1},
     false,
     false},
    {"a repeated count moves the bar once",
     5,
     {{3}, {3}, {3}},
     false,
     false,
     -1,
     {3},
     false,
     false},
    {"printFailed with the log asked for: only the warning",
     1,
     {{1, 0, 1}},
     true,
     true,
     0,
     {1},
     true,
     false},
    {"printFailed 2 is no failure: the log opens", 1, {{1, 0, 2}}, true, true, 0, {1}, false, true},
    {"the log asked for but missing: nothing opens, nothing is said",
     1,
     {{1}},
     true,
     false,
     0,
     {1},
     false,
     false},
    {"the log not asked for stays closed", 2, {{0, 1}}, false, true, 0, {}, false, false},
};

// A row runs in two stages. First the record ends the print, which brings the callback and the
// warning or editor in the same tick; then the process goes, and the next tick cleans up. Keeping
// the checks of the two stages apart shows what must not happen too early.
TEST(ProgressMonitorRules, TicksEndThePrintAsTheRecordSays) {
    for (const EndCase& c : kEndCases) {
        // A fixture of its own for every row, so that no view, message box or process is carried
        // over. TestBody is overridden because the test base class is abstract without it. An
        // object made by hand gets its constructor and destructor run, but not SetUp or TearDown.
        struct Run : MonitorTest {
            void TestBody() override {}
        } t;
        const std::wstring job = L"C:\\Jobs\\week plan.bpj";
        t.Make(c.total, job, true, c.openLog);
        // Added after Make, so the log counts as written since the hand-off. One that was there
        // before and was not written again would stay closed even with openLog set.
        if (c.logExists) t.fileSystem.AddFile(L"C:\\Jobs\\week plan.log");
        int endedAt = -1;
        // The loop stops at the first end, so endedAt is the index of the tick that caused it, and
        // it stays -1 when the writes run out first.
        for (std::size_t i = 0; i < c.ticks.size() && endedAt < 0; ++i) {
            t.WriteCount(c.ticks[i].count);
            t.WriteDoneByte(c.ticks[i].done);
            t.WriteFailed(c.ticks[i].failed);
            t.monitor->Tick();
            if (t.Ended()) endedAt = static_cast<int>(i);
        }
        EXPECT_EQ(endedAt, c.endsAtTick) << c.name;
        EXPECT_EQ(t.view.progress, c.progress) << c.name;
        const bool ended = endedAt >= 0;
        EXPECT_EQ(callbackCalls, ended ? 1 : 0) << c.name;
        // The printing instance still runs: the temporary job file, which it
        // may still read, waits for it to go, and so does the dialog.
        EXPECT_TRUE(t.fileSystem.Exists(job)) << c.name << ": the temporary job file";
        EXPECT_EQ(t.view.closes, 0) << c.name;
        EXPECT_EQ(t.view.timerStopped, false) << c.name;

        // An assertion that stops the test, because the checks below index the first box; with an
        // empty list they would read past its end.
        ASSERT_EQ(t.boxes.shown.size(), c.warning ? 1u : 0u) << c.name;
        // A failed print shows one box, owned by the dialog, with an OK button and nothing to
        // choose.
        if (c.warning) {
            EXPECT_EQ(t.boxes.shown[0].text, L"Printing failed.");
            EXPECT_EQ(t.boxes.shown[0].caption, L"Batch Print");
            EXPECT_EQ(t.boxes.shown[0].owner, kDialogWindow);
            EXPECT_EQ(t.boxes.shown[0].flags, mb::kOk | mb::kIconExclamation);
        }
        // In the row where printFailed is 1 the log exists and was asked for, and still the
        // expected number of runs is 0: the failure takes precedence over the log.
        ASSERT_EQ(t.processes.runs.size(), c.editor ? 1u : 0u) << c.name;
        if (c.editor) {
            EXPECT_EQ(t.processes.runs[0].file, L"C:\\Windows\\system32\\notepad.exe")
                << "the system's own editor, by its full path";
            EXPECT_EQ(t.processes.runs[0].parameters, L"\"C:\\Jobs\\week plan.log\"")
                << "the log path quoted as one argument";
        }
        // The instance goes after its last write; then so does the dialog.
        if (ended) t.processes.EndProcess(t.process, 0);
        // This tick finds the process gone, closes the view, stops the timer and deletes the job
        // file. In the rows with -1 the process still runs and nothing changes.
        t.monitor->Tick();
        EXPECT_EQ(t.view.closes, ended ? 1 : 0) << c.name;
        EXPECT_EQ(t.view.timerStopped, ended) << c.name;
        EXPECT_EQ(t.fileSystem.Exists(job), !ended) << c.name << ": the temporary job file";
        // Once ended, further ticks do nothing.
        t.monitor->Tick();
        EXPECT_EQ(t.view.closes, ended ? 1 : 0) << c.name;
        EXPECT_EQ(callbackCalls, ended ? 1 : 0) << c.name;
        EXPECT_EQ(t.boxes.shown.size(), c.warning ? 1u : 0u) << c.name;
        EXPECT_EQ(t.processes.runs.size(), c.editor ? 1u : 0u) << c.name;
    }
}

// The rule counts characters and does not look for a dot: "noext" loses "oext" and becomes
// "n.log". A path of four characters or fewer leaves nothing, so the result is ".log" alone.
TEST(ProgressMonitorRules, TheLogPathReplacesTheLastFourCharacters) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"c:\\jobs\\week.bpj", L"c:\\jobs\\week.log"},
        {L"C:\\My Jobs\\a.b.BPJ", L"C:\\My Jobs\\a.b.log"},
        {L"C:\\Jobs\\noext", L"C:\\Jobs\\n.log"},
        {L"abcd", L".log"},
        {L"abc", L".log"},
        {L"", L".log"},
    };
    // The length of the job path tells the rows apart in a failure message, since a narrow stream
    // does not print wide text.
    for (const auto& [job, log] : cases)
        EXPECT_EQ(LogPathFor(job), log) << std::wstring(job).size();
}

TEST_F(MonitorTest, NoEditorRunsWithoutTheSystemFolderOrAfterAFailedStart) {
    // The third argument says whether the job file is temporary, the fourth whether the log is to
    // be opened. The file here is a saved one, so the monitor must leave it alone.
    Make(1, L"C:\\Jobs\\week.bpj", false, true);
    fileSystem.AddFile(L"C:\\Jobs\\week.log");
    // The editor's full path starts with the system folder. Without that folder the monitor must
    // not fall back to a bare file name, which the system would look for along its search path.
    processes.systemFolder.clear();
    WriteCount(1);
    monitor->Tick();
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(processes.runs.empty()) << "no search for an editor by name";
    EXPECT_TRUE(fileSystem.Exists(L"C:\\Jobs\\week.bpj")) << "a saved job file stays";
    EXPECT_EQ(callbackCalls, 1);
}

TEST_F(MonitorTest, AnEditorThatCannotStartIsNotReported) {
    Make(1, L"C:\\Jobs\\week.bpj", true, true);
    fileSystem.AddFile(L"C:\\Jobs\\week.log");
    // The failed attempt is still recorded in runs, hence the count of 1 below. The print itself
    // went well, so the missing editor must bring no message box and must not hold back the end or
    // the callback.
    processes.failRun = true;
    WriteCount(1);
    monitor->Tick();
    EXPECT_TRUE(Ended());
    EXPECT_EQ(processes.runs.size(), 1u);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(callbackCalls, 1);
}

// A printing instance that crashed, was killed or exited early.
TEST_F(MonitorTest, AProcessThatEndedWithoutAnEndIsAFailure) {
    // The log is asked for and present, so that an empty list of runs below can come from the
    // failure alone.
    Make(3, L"C:\\Temp\\job.bpj", true, true);
    fileSystem.AddFile(L"C:\\Temp\\job.log");
    WriteCount(1);
    monitor->Tick();
    EXPECT_FALSE(Ended()) << "still running";
    // The record stands at 1 of 3 with done 0 and failed 0. The process being gone is therefore
    // the one sign that this print is over.
    processes.EndProcess(process, 0xC0000005);
    // One tick does it all here: the warning, the callback and the deletion of the temporary file.
    // There is no instance left to wait for.
    monitor->Tick();
    ASSERT_TRUE(Ended());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, L"Printing failed.");
    EXPECT_TRUE(processes.runs.empty()) << "no log after a failure";
    EXPECT_FALSE(fileSystem.Exists(L"C:\\Temp\\job.bpj"));
    EXPECT_EQ(callbackCalls, 1);
    // The process was already gone, so there was nothing to terminate.
    EXPECT_TRUE(processes.terminated.empty());
}

// Guards against a race. If the monitor read the count 1, then found the process ended and decided
// on that old count, a complete print would be reported as failed. The count that decides has to
// be read after the process is known to have ended.
TEST_F(MonitorTest, AnInstanceThatExitsRightAfterItsLastWriteIsNoFailure) {
    Make(2);
    WriteCount(1);
    monitor->Tick();
    // The write and the exit fall between the monitor's two reads when it
    // reads the record first: the hook makes them at the process query.
    processes.onEndQuery = [this] {
        WriteCount(2);
        processes.EndProcess(process, 0);
    };
    monitor->Tick();
    ASSERT_TRUE(Ended());
    EXPECT_TRUE(boxes.shown.empty()) << "the final write is seen, not taken for a crash";
    // The last count must also reach the bar, not just prevent the warning.
    EXPECT_EQ(view.progress, (std::vector<std::int32_t>{1, 2}));
}

TEST_F(MonitorTest, WithoutAViewOfItsRecordTheProcessDecides) {
    Make(2);
    // Set after Make, so the fixture's own monitor keeps its view; the record opened below is the
    // one that fails to map.
    memory.failMap = true;
    // A monitor whose record could not be mapped.
    ProgressHandOff handOff;
    handOff.record = std::make_unique<CSharedRecord>(memory);
    // The result is not checked on purpose: the open fails, and the holder goes into the hand-off
    // without a view.
    OpenSharedRecord(*handOff.record, monitortest::kRecordName);
    // The monitor gets a handle of its own, separate from the one the fixture goes on using to end
    // the process.
    handOff.process = processes.Duplicate(process);
    handOff.total = 2;
    handOff.callback = callback;
    // Built by hand instead of through Make, with the services of the fixture and its clock, so
    // that just the record differs from an ordinary monitor.
    CProgressMonitor blind(std::move(handOff),
                           ProgressServices{fileSystem, processes, boxes, strings, L"Batch Print",
                                            [this] { return now; }});
    monitortest::FakeView blindView;
    blind.Attach(blindView);
    blind.Tick();
    EXPECT_EQ(blindView.closes, 0);
    // Exit code 0 is not taken as proof of success. With no count to read, the end is treated as a
    // failure and the warning appears, once.
    processes.EndProcess(process, 0);
    blind.Tick();
    EXPECT_EQ(blindView.closes, 1) << "it cannot tell that all was printed";
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(callbackCalls, 1);
}

TEST_F(MonitorTest, CancelAnsweredCancelChangesNothing) {
    Make(3);
    WriteCount(1);
    monitor->Tick();
    // The answer has to be queued before Cancel, which asks the question and acts on the answer
    // before it returns.
    boxes.answers = {mb::kAnswerCancel};
    EXPECT_FALSE(monitor->Cancel());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, L"Stop printing?");
    EXPECT_EQ(boxes.shown[0].caption, L"Batch Print");
    EXPECT_EQ(boxes.shown[0].owner, kDialogWindow);
    EXPECT_EQ(boxes.shown[0].flags, mb::kOkCancel | mb::kIconQuestion);
    // The record is untouched, so the printing instance does not learn that the question was
    // asked.
    EXPECT_EQ(DoneByte(), 0);
    // Time passes to show that a refused question starts no countdown towards ending the process.
    Wait(10s);
    monitor->Tick();
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(processes.terminated.empty());
    WriteCount(2);
    monitor->Tick();
    EXPECT_EQ(view.progress, (std::vector<std::int32_t>{1, 2})) << "polling goes on";
}

// A confirmed cancel writes 1 into the same done byte that ends a print when the instance sets it.
// The monitor must not take its own request for the end: with the process still running, the next
// tick leaves the print open.
TEST_F(MonitorTest, ACancelledPrintEndsWhenTheInstanceStops) {
    Make(3);
    WriteCount(1);
    monitor->Tick();
    boxes.answers = {mb::kAnswerOk};
    EXPECT_TRUE(monitor->Cancel());
    EXPECT_EQ(DoneByte(), 1) << "the printing instance is asked to stop";
    Wait(150ms);
    monitor->Tick();
    EXPECT_FALSE(Ended()) << "the instance still reads the job file";
    // The count is still 1 of 3 here. Without the cancel this exit would be a failure; after it,
    // it is the awaited stop.
    processes.EndProcess(process, 0);
    Wait(150ms);
    monitor->Tick();
    ASSERT_TRUE(Ended());
    EXPECT_TRUE(processes.terminated.empty());
    EXPECT_EQ(boxes.shown.size(), 1u) << "no warning after the question";
    EXPECT_FALSE(fileSystem.Exists(L"C:\\Jobs\\week.bpj"));
    EXPECT_EQ(callbackCalls, 1);
}

TEST_F(MonitorTest, AnInstanceStillRunningAFewSecondsAfterACancelIsEnded) {
    Make(3);
    boxes.answers = {mb::kAnswerOk};
    ASSERT_TRUE(monitor->Cancel());
    // The limit is tested from both sides: one millisecond short of kStopGrace nothing happens,
    // and at exactly kStopGrace the process is ended.
    Wait(CProgressMonitor::kStopGrace - 1ms);
    monitor->Tick();
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(processes.terminated.empty());
    Wait(1ms);
    monitor->Tick();
    ASSERT_TRUE(Ended());
    ASSERT_EQ(processes.terminated.size(), 1u);
    // The monitor terminates through its own duplicate of the handle, so the recorded handle has
    // to be traced back to the original before it can be compared.
    EXPECT_EQ(processes.OriginalOf(processes.terminated[0]), process);
    EXPECT_EQ(processes.exitCodes[process], 0u);
    EXPECT_EQ(boxes.shown.size(), 1u) << "a stop asked for is no failure";
    EXPECT_EQ(callbackCalls, 1);
}

// The log beside the job may be an earlier print's: only one written since
// the hand-off is opened.
TEST_F(MonitorTest, OnlyALogThisPrintWroteIsOpened) {
    for (const bool rewritten : {false, true}) {
        SCOPED_TRACE(rewritten ? "written by this print" : "left from an earlier print");
        // The fakes are assigned anew and not replaced by other objects, so references to them
        // stay valid. Without this, the log and the runs of the first round would count in the
        // second.
        fileSystem = FakeFileSystem();
        processes = FakeProcesses();
        // The log is there before Make, so it is already known at the hand-off. Having one on the
        // disk is not enough to open it.
        fileSystem.AddFile(L"C:\\Jobs\\week.log", "an earlier print's log");
        Make(1, L"C:\\Jobs\\week.bpj", false, true);
        if (rewritten) fileSystem.AddFile(L"C:\\Jobs\\week.log", "this print's log");
        WriteCount(1);
        // The process ends before the first tick, so a single tick both ends the print and closes
        // the dialog.
        processes.EndProcess(process, 0);
        monitor->Tick();
        ASSERT_TRUE(Closed());
        EXPECT_EQ(processes.runs.size(), rewritten ? 1u : 0u);
        EXPECT_TRUE(boxes.shown.empty());
    }
}

// A stop is answered by the instance with its log and the job of what did
// not print, which takes it a while: it is not ended before.
TEST_F(MonitorTest, AStoppedPrintWaitsForTheInstanceToWriteItsLog) {
    Make(3, L"C:\\Jobs\\week.bpj", true, true);
    WriteCount(1);
    monitor->Tick();
    boxes.answers = {mb::kAnswerOk};
    ASSERT_TRUE(monitor->Cancel());
    // Sixty ticks of 150 ms are 9 s. kStopGrace has to be longer than that, or the instance would
    // be terminated before its log is written.
    for (int i = 0; i < 60; ++i) {  // nine seconds of ticks
        Wait(150ms);
        monitor->Tick();
    }
    EXPECT_FALSE(Ended()) << "the instance still ends its wait for the spooler";
    EXPECT_TRUE(processes.terminated.empty());
    fileSystem.AddFile(L"C:\\Jobs\\week.log", "not printed: printing was stopped");
    // Exit code 1 after a confirmed stop brings no warning, and the log written since the hand-off
    // is still opened.
    processes.EndProcess(process, 1);
    Wait(150ms);
    monitor->Tick();
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(processes.terminated.empty());
    ASSERT_EQ(processes.runs.size(), 1u) << "the log of the stopped print";
    EXPECT_EQ(processes.runs[0].parameters, L"\"C:\\Jobs\\week.log\"");
    EXPECT_EQ(boxes.shown.size(), 1u) << "the question only: a stop is no failure";
    EXPECT_FALSE(fileSystem.Exists(L"C:\\Jobs\\week.bpj"));
    EXPECT_EQ(callbackCalls, 1);
}

// Every document missing: the total is 0 and the first tick ends the
// monitoring, long before the instance has read the job. Its temporary job
// file stays until the instance is gone (or, bounded, has had its time), and
// only the log the instance writes is opened.
TEST_F(MonitorTest, ANothingToPrintEndsAtOnceAndKeepsTheJobFileForTheInstance) {
    for (const bool instanceEnds : {true, false}) {
        SCOPED_TRACE(instanceEnds ? "the instance ends" : "the instance runs on");
        // Both rounds share one fixture, so the callback count, the fakes and the view are reset
        // by hand; otherwise the exact counts below would include the first round.
        callbackCalls = 0;
        fileSystem = FakeFileSystem();
        processes = FakeProcesses();
        view = monitortest::FakeView();
        fileSystem.AddFile(L"C:\\Temp\\job.log", "an earlier print's log");
        Make(0, L"C:\\Temp\\job.bpj", true, true);
        monitor->Tick();
        ASSERT_TRUE(Ended());
        EXPECT_EQ(callbackCalls, 1);
        EXPECT_FALSE(Closed());
        EXPECT_TRUE(processes.runs.empty()) << "not the earlier print's log";
        // One millisecond short of the limit the job file must still be there, whether or not the
        // instance is about to end.
        Wait(CProgressMonitor::kInstanceEndWait - 1ms);
        monitor->Tick();
        EXPECT_TRUE(fileSystem.Exists(L"C:\\Temp\\job.bpj")) << "the instance may still read it";
        if (instanceEnds) {
            fileSystem.AddFile(L"C:\\Temp\\job.log", "skipped: the document is missing");
            processes.EndProcess(process, 1);
        }
        // Now kInstanceEndWait is reached. In the first round the dialog closes because the
        // process is gone, in the second because the time is up.
        Wait(1ms);
        monitor->Tick();
        EXPECT_TRUE(Closed());
        EXPECT_FALSE(fileSystem.Exists(L"C:\\Temp\\job.bpj"));
        EXPECT_EQ(processes.runs.size(), instanceEnds ? 1u : 0u) << "only this print's log";
        // Running out of this wait does not terminate the instance, unlike the grace time after a
        // confirmed cancel: nobody asked for a stop.
        EXPECT_TRUE(processes.terminated.empty());
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(callbackCalls, 1);
    }
}

// The timer runs while the question is open: an end seen meanwhile waits for
// the answer, since ending destroys the dialog that owns the question.
TEST_F(MonitorTest, AnEndDuringTheQuestionWaitsForTheAnswer) {
    Make(2);
    boxes.answers = {mb::kAnswerCancel};
    // Runs while the message box is open and plays a timer tick in the middle of Cancel. The count
    // 2 of 2 would end the print at any other moment.
    boxes.whileOpen = [this] {
        WriteCount(2);
        monitor->Tick();
        EXPECT_FALSE(Ended()) << "not while the question is open";
        EXPECT_EQ(view.progress, std::vector<std::int32_t>{2}) << "the bar still follows";
    };
    EXPECT_FALSE(monitor->Cancel());
    // The answer alone does not end the print either; the next tick does, after Cancel has
    // returned.
    EXPECT_FALSE(Ended());
    boxes.whileOpen = nullptr;
    monitor->Tick();
    EXPECT_TRUE(Ended());
    EXPECT_EQ(callbackCalls, 1);
}

TEST_F(MonitorTest, AfterTheHostCancelledTheMonitorEndsSilently) {
    Make(3, L"C:\\Temp\\job.bpj", true, true);
    fileSystem.AddFile(L"C:\\Temp\\job.log");
    WriteCount(1);
    monitor->Tick();
    // The host's cancel and the monitor share one callback object. Once the call is used up, the
    // monitor knows the print was cancelled elsewhere and stays silent.
    callback->CallOnce();  // CancelBatchPrint
    EXPECT_EQ(callbackCalls, 1);
    // A failure flag and an ended process are each enough for a warning, and the log exists, so
    // the silence checked below comes from the used callback alone.
    WriteFailed(1);
    processes.EndProcess(process, 0);
    monitor->Tick();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(callbackCalls, 1) << "one print, one callback";
    EXPECT_TRUE(boxes.shown.empty()) << "no failure warning";
    EXPECT_TRUE(processes.runs.empty()) << "no log";
    EXPECT_FALSE(fileSystem.Exists(L"C:\\Temp\\job.bpj"));
}

TEST_F(MonitorTest, AHostCancelDuringTheQuestionEndsAfterTheAnswer) {
    Make(3);
    boxes.answers = {mb::kAnswerCancel};
    // The host cancels while the monitor's own question is open. The tick inside must leave the
    // dialog in place; the one after the answer ends it without a second callback.
    boxes.whileOpen = [this] {
        callback->CallOnce();
        monitor->Tick();
        EXPECT_FALSE(Ended());
    };
    monitor->Cancel();
    boxes.whileOpen = nullptr;
    monitor->Tick();
    EXPECT_TRUE(Ended());
    EXPECT_EQ(callbackCalls, 1);
}

TEST_F(MonitorTest, ItsOwnHandlesAreClosedWithIt) {
    Make(1);
    // Counted while the monitor lives, so the differences below are what its destruction gives
    // back: one handle and one mapping. The fixture's own handle stays open.
    const int open = processes.OpenHandles();
    const int mappings = memory.OpenMappings();
    WriteCount(1);
    monitor->Tick();
    monitor.reset();
    EXPECT_EQ(processes.OpenHandles(), open - 1) << "its duplicate of the process handle";
    EXPECT_EQ(memory.OpenMappings(), mappings - 1) << "its view of the record";
}

TEST_F(MonitorTest, TheStatusLineCountsDocumentsAndEstimatesTheTimeLeft) {
    Make(4);
    // The number shown is the document in progress, one more than the count: 0 finished gives 1.
    // There is no time yet, as nothing has been finished to measure by.
    EXPECT_EQ(monitor->StatusText(), L"Document 1 of 4");
    // One document in 20 s and three to go give 3 x 20 = 60 s. Ten seconds later, with the same
    // count, 50 s are left.
    Wait(20s);
    WriteCount(1);
    monitor->Tick();
    EXPECT_EQ(view.statuses.back(), L"Document 2 of 4, 60 s left");
    Wait(10s);
    monitor->Tick();
    EXPECT_EQ(view.statuses.back(), L"Document 2 of 4, 50 s left") << "the time passes";
    // The clock stands still between the two ticks, so the text is the same and the view must not
    // be set again.
    const std::size_t shown = view.statuses.size();
    monitor->Tick();
    EXPECT_EQ(view.statuses.size(), shown) << "an unchanged line is not set again";
}

// Input and expected text of one status line. untilLastMs is the time from the start to the last
// finished document, sinceLastMs the time since then; done may lie outside 0 to total.
struct StatusCase {
    std::int32_t done;
    std::int32_t total;
    long long untilLastMs;
    long long sinceLastMs;
    const wchar_t* text;
};

TEST(ProgressStatusRules, DocumentNumberAndTimeLeft) {
    monitortest::MapStrings strings;
    // The estimate is untilLastMs / done x documents left, less sinceLastMs: 10 s for one of three
    // leaves 20 s, and after 19 s more 1 s, shown as the least value, 5 s. Two times 44 s is 88 s
    // and shows as 90 s; two times 45.5 s is 91 s and shows as 2 min. A done of -4 counts as 0 and
    // 7 of 3 as 3, where no time is given.
    const StatusCase cases[] = {
        {0, 0, 0, 0, L""},
        {0, 3, 0, 5000, L"Document 1 of 3"},
        {-4, 3, 0, 0, L"Document 1 of 3"},
        {1, 3, 10000, 0, L"Document 2 of 3, 20 s left"},
        {1, 3, 10000, 19000, L"Document 2 of 3, 5 s left"},
        {1, 3, 10000, 60000, L"Document 2 of 3, 5 s left"},
        {2, 3, 1000, 0, L"Document 3 of 3, 5 s left"},
        {1, 3, 44000, 0, L"Document 2 of 3, 90 s left"},
        {1, 3, 45500, 0, L"Document 2 of 3, 2 min left"},
        {1, 11, 60000, 0, L"Document 2 of 11, 10 min left"},
        {3, 3, 9000, 0, L"Document 3 of 3"},
        {7, 3, 9000, 0, L"Document 3 of 3"},
    };
    for (const StatusCase& c : cases)
        EXPECT_EQ(
            ProgressStatusText(strings, c.done, c.total, std::chrono::milliseconds(c.untilLastMs),
                               std::chrono::milliseconds(c.sinceLastMs)),
            c.text)
            << c.done << " of " << c.total << " after " << c.untilLastMs;
}

// Inserted text is not searched again: %2 brings in "%1", which stays as it is. %3 has no value
// and becomes empty, leaving two spaces. A percent sign without a digit is kept, so "%%1" gives
// "%a".
TEST(ProgressStatusRules, PlaceholdersAreFilledOnce) {
    EXPECT_EQ(FillPlaceholders(L"%2 / %1 %3 100% %%1", {L"a", L"%1"}), L"%1 / a  100% %a");
}

}  // namespace
