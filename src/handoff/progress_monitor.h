// The rules of the progress dialog: it watches one print through the shared
// record and the printing instance's process, shows the progress, asks before
// it stops printing, and ends the print: a warning or the log, the temporary
// job file deleted, the host called back. The dialog binds these rules to its
// window; the rules work on their own copy of everything they need, taken at
// the hand-off, so a later wizard or print of the host cannot change them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "handoff/print_callback.h"
#include "handoff/shared_record.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/processes.h"
#include "settings/resource_strings.h"

// What the monitor drives in its dialog.
class IProgressView {
  public:
    virtual ~IProgressView() = default;
    // Moves the bar to count and repaints the dialog at once.
    virtual void ShowProgress(std::int32_t count) = 0;
    // The line under the bar.
    virtual void ShowStatus(const std::wstring& text) = 0;
    virtual void StopTimer() = 0;
    // Starts the timer again (the print has ended, and the monitor still
    // waits for its printing instance to go).
    virtual void StartTimer() = 0;
    virtual void Hide() = 0;
    // The dialog's window: the owner of its message boxes.
    virtual WindowHandle Window() = 0;
    // Destroys the window, and the dialog with it. The monitor does nothing
    // after this call.
    virtual void Close() = 0;
};

// Everything of one print the monitor keeps for itself.
struct ProgressHandOff {
    // A view of the print's record of its own.
    std::unique_ptr<CSharedRecord> record;
    // A handle of the printing instance of its own (0 when none), closed by
    // the monitor.
    ProcessHandle process = 0;
    std::int32_t total = 0;
    std::wstring jobFilePath;
    bool jobFileIsTemporary = false;
    bool openLogWhenDone = false;
    // The log as it was before the printing instance started: its last
    // write time, or none when there was no log. Only a log written since
    // is this print's own.
    std::optional<std::uint64_t> logAtHandOff;
    std::shared_ptr<CPrintCallback> callback;
};

struct ProgressServices {
    IFileSystem& fileSystem;
    IProcesses& processes;
    IMessageBoxes& messageBoxes;
    IResourceStrings& strings;
    std::wstring caption;
    std::function<std::chrono::steady_clock::time_point()> now;
};

class CProgressMonitor {
  public:
    // How long the printing instance may go on after the user stopped
    // printing before it is ended: it ends its wait for the spooler and
    // writes its log and the job of what did not print first.
    static constexpr std::chrono::milliseconds kStopGrace{15000};
    // How long, once a print has ended, the monitor waits for its printing
    // instance to go before it deletes the temporary job file (which the
    // instance may still read) and gives up on a log not written yet.
    static constexpr std::chrono::milliseconds kInstanceEndWait{15000};

    CProgressMonitor(ProgressHandOff handOff, ProgressServices services);
    ~CProgressMonitor();
    CProgressMonitor(const CProgressMonitor&) = delete;
    CProgressMonitor& operator=(const CProgressMonitor&) = delete;

    void Attach(IProgressView& view) { view_ = &view; }

    // One timer tick: the bar follows the record; at the end of printing the
    // print is ended (which closes the view).
    void Tick();
    // The cancel command: asks whether to stop printing. True when the user
    // agreed; printing is then asked to stop, and the dialog hides.
    bool Cancel();

    std::int32_t total() const { return handOff_.total; }
    const std::wstring& jobFilePath() const { return handOff_.jobFilePath; }
    // The status line as it stands now.
    std::wstring StatusText() const;

  private:
    // The print is over: the warning, or the log when asked for and there.
    void EndPrint(bool failed);
    // The host was called back by CancelBatchPrint: no word to anyone.
    void EndSilently();
    void Finish(bool failed, bool tellUser);
    // After the end: the instance gone (or waited for long enough), the
    // temporary job file goes and the dialog closes.
    void TickAfterEnd();
    void CloseAfterEnd();
    bool InstanceRunning();
    // Opens the log when this print wrote it; false when it did not (yet).
    bool OpenLogIfThisPrintsOwn();
    void DeleteTemporaryJobFile();
    bool HasRecord() const { return handOff_.record && handOff_.record->HasView(); }

    ProgressHandOff handOff_;
    ProgressServices services_;
    IProgressView* view_ = nullptr;
    std::int32_t lastShown_ = 0;
    std::wstring statusShown_;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point lastChange_;
    std::chrono::steady_clock::time_point stopAsked_;
    bool stopConfirmed_ = false;
    // A question of the dialog is open: the end waits for its answer.
    bool asking_ = false;
    bool ended_ = false;
    // Ended, and waiting for the printing instance to go.
    bool waitingForInstance_ = false;
    std::chrono::steady_clock::time_point endedAt_;
    // The log was asked for but not written yet when the print ended.
    bool logPending_ = false;
};
