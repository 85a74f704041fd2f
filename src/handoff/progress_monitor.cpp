#include "handoff/progress_monitor.h"

#include "handoff/log_path.h"
#include "handoff/progress_status.h"
#include "model/scoped_flag.h"
#include "platform/file_queries.h"
#include "settings/resource_ids.h"

using std::chrono::duration_cast;
using std::chrono::milliseconds;

CProgressMonitor::CProgressMonitor(ProgressHandOff handOff, ProgressServices services)
    : handOff_(std::move(handOff)), services_(std::move(services)) {
    if (!services_.now) services_.now = [] { return std::chrono::steady_clock::now(); };
    started_ = lastChange_ = services_.now();
}

CProgressMonitor::~CProgressMonitor() {
    if (handOff_.process != 0) services_.processes.CloseProcess(handOff_.process);
    if (handOff_.record) CloseSharedRecord(*handOff_.record);
}

std::wstring CProgressMonitor::StatusText() const {
    const auto now = services_.now();
    return ProgressStatusText(services_.strings, lastShown_, handOff_.total,
                              duration_cast<milliseconds>(lastChange_ - started_),
                              duration_cast<milliseconds>(now - lastChange_));
}

void CProgressMonitor::Tick() {
    if (waitingForInstance_ && view_ != nullptr) {
        TickAfterEnd();
        return;
    }
    if (ended_ || view_ == nullptr) return;
    if (handOff_.callback && handOff_.callback->Called()) {
        if (!asking_) EndSilently();
        return;
    }
    // Asked before the record is read: a printing instance that made its
    // last write and then exited is seen with that write.
    const bool processEnded =
        handOff_.process != 0 && services_.processes.HasEnded(handOff_.process);

    bool finished = stopConfirmed_;
    if (HasRecord()) {
        const std::int32_t count = handOff_.record->ProgressCount();
        if (count != lastShown_) {
            lastShown_ = count;
            lastChange_ = services_.now();
            view_->ShowProgress(count);
        }
        finished = finished || handOff_.record->PrintDone() || lastShown_ >= handOff_.total;
    } else if (handOff_.process == 0 && !stopConfirmed_) {
        // Neither a record nor a process to watch: polling stops.
        view_->StopTimer();
        return;
    }
    if (const std::wstring status = StatusText(); status != statusShown_) {
        statusShown_ = status;
        view_->ShowStatus(status);
    }
    // A question is open: its dialog must stay until it is answered.
    if (asking_) return;

    if (!finished) {
        // Crashed, killed, or gone without reaching the end: a failure.
        if (processEnded) EndPrint(true);
        return;
    }
    if (stopConfirmed_ && handOff_.process != 0 && !processEnded) {
        // The printing instance is given a moment to stop by itself, and
        // still reads the job file meanwhile.
        if (services_.now() - stopAsked_ < kStopGrace) return;
        services_.processes.Terminate(handOff_.process, 0);
    }
    EndPrint(HasRecord() && handOff_.record->Failed());
}

bool CProgressMonitor::Cancel() {
    if (ended_ || asking_ || view_ == nullptr) return false;
    int answer = 0;
    {
        const CScopedFlag asking(asking_);
        answer = services_.messageBoxes.Show(view_->Window(),
                                             services_.strings.ResourceString(IDS_STOP_PRINTING),
                                             services_.caption, mb::kOkCancel | mb::kIconQuestion);
    }
    // Only a clear yes stops printing.
    if (ended_ || answer != mb::kAnswerOk) return false;
    if (HasRecord()) handOff_.record->SetPrintDone();
    if (!stopConfirmed_) {
        stopConfirmed_ = true;
        stopAsked_ = services_.now();
    }
    return true;
}

void CProgressMonitor::EndPrint(bool failed) { Finish(failed, true); }

void CProgressMonitor::EndSilently() { Finish(false, false); }

void CProgressMonitor::Finish(bool failed, bool tellUser) {
    ended_ = true;
    view_->StopTimer();
    view_->Hide();
    bool logWanted = false;
    if (tellUser) {
        if (failed)
            services_.messageBoxes.Show(view_->Window(),
                                        services_.strings.ResourceString(IDS_PRINTING_FAILED),
                                        services_.caption, mb::kOk | mb::kIconExclamation);
        else if (handOff_.openLogWhenDone)
            logWanted = !OpenLogIfThisPrintsOwn();
    }
    // The printing instance may still read the job file (a job without
    // documents ends the monitoring before it has started) or write the log.
    const bool waitForInstance = (handOff_.jobFileIsTemporary || logWanted) && InstanceRunning();
    if (!waitForInstance) DeleteTemporaryJobFile();
    if (tellUser && handOff_.callback) handOff_.callback->CallOnce();
    if (!waitForInstance) {
        view_->Close();
        return;
    }
    waitingForInstance_ = true;
    logPending_ = logWanted;
    endedAt_ = services_.now();
    view_->StartTimer();
}

void CProgressMonitor::TickAfterEnd() {
    const bool gone = !InstanceRunning();
    if (!gone && services_.now() - endedAt_ < kInstanceEndWait) return;
    // A log written since the hand-off is this print's, gone or not.
    if (logPending_) OpenLogIfThisPrintsOwn();
    CloseAfterEnd();
}

void CProgressMonitor::CloseAfterEnd() {
    waitingForInstance_ = false;
    logPending_ = false;
    view_->StopTimer();
    DeleteTemporaryJobFile();
    view_->Close();
}

bool CProgressMonitor::InstanceRunning() {
    return handOff_.process != 0 && !services_.processes.HasEnded(handOff_.process);
}

bool CProgressMonitor::OpenLogIfThisPrintsOwn() {
    const std::wstring log = LogPathFor(handOff_.jobFilePath);
    const std::optional<std::uint64_t> written = LastWriteTimeOf(services_.fileSystem, log);
    // Absent, or as it was before this print: the log of another print.
    if (!written || written == handOff_.logAtHandOff) return false;
    OpenLogInEditor(services_.processes, services_.fileSystem, log);
    return true;
}

void CProgressMonitor::DeleteTemporaryJobFile() {
    if (!handOff_.jobFileIsTemporary) return;
    services_.fileSystem.RemoveFile(handOff_.jobFilePath);
    handOff_.jobFileIsTemporary = false;
}
