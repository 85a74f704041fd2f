// A monitor over fakes: its record in fake shared memory written as the
// printing instance would, a fake process, a clock the test moves, and a
// view that records what the dialog was told.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "handoff/log_path.h"
#include "handoff/progress_monitor.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_message_boxes.h"
#include "platform/fake/fake_processes.h"
#include "platform/fake/fake_shared_memory.h"
#include "platform/file_queries.h"
#include "settings/resource_ids.h"

namespace monitortest {

constexpr WindowHandle kDialogWindow = 0x99;
constexpr wchar_t kRecordName[] = L"RECORD-1";

class MapStrings : public IResourceStrings {
  public:
    std::wstring ResourceString(unsigned id) override {
        if (outOfMemory) throw std::bad_alloc();
        auto it = texts.find(id);
        return it == texts.end() ? std::wstring() : it->second;
    }
    std::map<unsigned, std::wstring> texts{
        {IDS_STOP_PRINTING, L"Stop printing?"},
        {IDS_PRINTING_FAILED, L"Printing failed."},
        {IDS_PROGRESS_DOCUMENT, L"Document %1 of %2"},
        {IDS_PROGRESS_SECONDS_LEFT, L"Document %1 of %2, %3 s left"},
        {IDS_PROGRESS_MINUTES_LEFT, L"Document %1 of %2, %3 min left"},
    };
    bool outOfMemory = false;
};

class FakeView : public IProgressView {
  public:
    void ShowProgress(std::int32_t count) override { progress.push_back(count); }
    void ShowStatus(const std::wstring& text) override { statuses.push_back(text); }
    void StopTimer() override { timerStopped = true; }
    void StartTimer() override {
        timerStopped = false;
        ++timerStarts;
    }
    void Hide() override { hidden = true; }
    WindowHandle Window() override { return kDialogWindow; }
    void Close() override { ++closes; }

    std::vector<std::int32_t> progress;
    std::vector<std::wstring> statuses;
    bool timerStopped = false;
    int timerStarts = 0;
    bool hidden = false;
    int closes = 0;
};

// Message boxes whose answer can run code while the box is open, as the
// timer keeps running during a real one.
class ScriptedBoxes : public FakeMessageBoxes {
  public:
    int Show(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
             std::uint32_t flags) override {
        const int answer = FakeMessageBoxes::Show(owner, text, caption, flags);
        if (whileOpen) whileOpen();
        return answer;
    }
    std::function<void()> whileOpen;
};

inline int callbackCalls = 0;
inline void SBP_CDECL CountCallback() { ++callbackCalls; }

class MonitorTest : public ::testing::Test {
  public:
    MonitorTest() { callbackCalls = 0; }

    // A monitor of a print of total documents from jobPath, its process
    // running.
    void Make(std::int32_t total, const std::wstring& jobPath = L"C:\\Jobs\\week.bpj",
              bool temporary = true, bool openLog = false) {
        fileSystem.AddFolder(L"C:\\Jobs");
        fileSystem.AddFile(jobPath);
        instanceRecord = memory.HoldFromAnotherProcess(kRecordName, sizeof(CBatchPrintProp));
        process = processes.Start(L"C:\\Viewer\\Plansight.exe", jobPath, 0x77);
        ProgressHandOff handOff;
        handOff.record = std::make_unique<CSharedRecord>(memory);
        OpenSharedRecord(*handOff.record, kRecordName);
        handOff.process = processes.Duplicate(process);
        handOff.total = total;
        handOff.jobFilePath = jobPath;
        handOff.jobFileIsTemporary = temporary;
        handOff.openLogWhenDone = openLog;
        // As the application notes it before it starts the instance.
        handOff.logAtHandOff = LastWriteTimeOf(fileSystem, LogPathFor(jobPath));
        callback = std::make_shared<CPrintCallback>(&CountCallback);
        handOff.callback = callback;
        monitor = std::make_unique<CProgressMonitor>(
            std::move(handOff), ProgressServices{fileSystem, processes, boxes, strings,
                                                 L"Batch Print", [this] { return now; }});
        monitor->Attach(view);
    }

    // The printing instance's writes, byte by byte as it makes them.
    unsigned char* Bytes() { return memory.Bytes(kRecordName); }
    void WriteCount(std::int32_t count) {
        std::memcpy(Bytes() + offsetof(CBatchPrintProp, progressCount), &count, sizeof(count));
    }
    void WriteDoneByte(unsigned char value) {
        Bytes()[offsetof(CBatchPrintProp, printDone)] = value;
    }
    unsigned char DoneByte() { return Bytes()[offsetof(CBatchPrintProp, printDone)]; }
    void WriteFailed(std::int32_t value) {
        std::memcpy(Bytes() + offsetof(CBatchPrintProp, printFailed), &value, sizeof(value));
    }
    void Wait(std::chrono::milliseconds span) { now += span; }
    // The print has ended for the user: the dialog hid (and told what it
    // had to tell). It closes once the printing instance is gone, too.
    bool Ended() const { return view.hidden; }
    bool Closed() const { return view.closes > 0; }

    FakeFileSystem fileSystem;
    FakeProcesses processes;
    ScriptedBoxes boxes;
    FakeSharedMemory memory;
    MapStrings strings;
    FakeView view;
    std::shared_ptr<void> instanceRecord;
    ProcessHandle process = 0;
    std::shared_ptr<CPrintCallback> callback;
    std::chrono::steady_clock::time_point now{};
    std::unique_ptr<CProgressMonitor> monitor;
};

}  // namespace monitortest
