/*
 * Imitates processes with numbered handles and a table of exit codes. Start enters a handle as
 * still active, and EndProcess, called by a test or through Terminate, replaces that code for the
 * handle and its duplicates. open_ tracks which handles are not closed yet, apart from the codes,
 * so closing a handle does not end its process. Calls are logged in public lists, and the fail
 * switches make a call report failure.
 */
#pragma once

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/processes.h"

class FakeProcesses : public IProcesses {
  public:
    struct Started {
        std::wstring file;
        std::wstring parameters;
        WindowHandle owner;
    };
    ProcessHandle Start(const std::wstring& file, const std::wstring& parameters,
                        WindowHandle owner) override {
        // Logged before the failure check, so a refused start still appears in started.
        started.push_back({file, parameters, owner});
        if (failStart) return 0;
        ProcessHandle h = next_++;
        exitCodes[h] = kStillActive;
        open_.insert(h);
        return h;
    }
    bool ExitCode(ProcessHandle process, std::uint32_t& code) override {
        // Does not consult open_, so a closed handle still reports its code here, unlike in
        // HasEnded.
        auto it = exitCodes.find(process);
        if (it == exitCodes.end()) return false;
        code = it->second;
        return true;
    }
    bool Terminate(ProcessHandle process, std::uint32_t exitCode) override {
        terminated.push_back(process);
        // Codes spread from the original handle to its duplicates. If 0x501 is a duplicate of
        // 0x500, terminating 0x501 sets the code of 0x500 first and then that of 0x501.
        EndProcess(OriginalOf(process), exitCode);
        return true;
    }
    void CloseProcess(ProcessHandle process) override {
        closed.push_back(process);
        open_.erase(process);
    }
    bool HasEnded(ProcessHandle process) override {
        ++endQueries;
        // Called before the lookup, so a callback that ends the process changes the answer to this
        // very query.
        if (onEndQuery) onEndQuery();
        auto it = exitCodes.find(process);
        if (it == exitCodes.end() || !open_.count(process)) return false;
        return it->second != kStillActive;
    }
    ProcessHandle Duplicate(ProcessHandle process) override {
        // Only an open handle can be duplicated; 0 is the failure answer, as in Start.
        if (failDuplicate || !open_.count(process)) return 0;
        ProcessHandle h = next_++;
        duplicateOf[h] = process;
        open_.insert(h);
        return h;
    }
    bool Run(const std::wstring& file, const std::wstring& parameters) override {
        runs.push_back({file, parameters, 0});
        return !failRun;
    }
    std::wstring SystemFolder() override { return systemFolder; }

    // Ends a process: every handle of it then reports the exit code.
    void EndProcess(ProcessHandle process, std::uint32_t code) {
        // Expects the original handle, since duplicates are found by the handle they were made
        // from.
        exitCodes[process] = code;
        for (const auto& [copy, original] : duplicateOf)
            if (original == process) exitCodes[copy] = code;
    }
    // Terminate reaches every handle of the process, as it does for real.
    ProcessHandle OriginalOf(ProcessHandle process) const {
        auto it = duplicateOf.find(process);
        return it == duplicateOf.end() ? process : it->second;
    }

    // Process handles handed out and not closed yet.
    int OpenHandles() const { return static_cast<int>(open_.size()); }

    std::map<ProcessHandle, std::uint32_t> exitCodes;
    std::vector<Started> started;
    std::vector<ProcessHandle> terminated;
    std::vector<ProcessHandle> closed;
    std::vector<Started> runs;
    std::map<ProcessHandle, ProcessHandle> duplicateOf;
    std::wstring systemFolder = L"C:\\Windows\\system32";
    int endQueries = 0;
    // Runs when a process is asked whether it ended, before the answer.
    std::function<void()> onEndQuery;
    bool failStart = false;
    bool failDuplicate = false;
    bool failRun = false;

  private:
    std::set<ProcessHandle> open_;
    ProcessHandle next_ = 0x500;
};
