#pragma once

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
        started.push_back({file, parameters, owner});
        if (failStart) return 0;
        ProcessHandle h = next_++;
        exitCodes[h] = kStillActive;
        open_.insert(h);
        return h;
    }
    bool ExitCode(ProcessHandle process, std::uint32_t& code) override {
        auto it = exitCodes.find(process);
        if (it == exitCodes.end()) return false;
        code = it->second;
        return true;
    }
    bool Terminate(ProcessHandle process, std::uint32_t exitCode) override {
        terminated.push_back(process);
        exitCodes[process] = exitCode;
        return true;
    }
    void CloseProcess(ProcessHandle process) override {
        closed.push_back(process);
        open_.erase(process);
    }
    // Process handles handed out and not closed yet.
    int OpenHandles() const { return static_cast<int>(open_.size()); }

    std::map<ProcessHandle, std::uint32_t> exitCodes;
    std::vector<Started> started;
    std::vector<ProcessHandle> terminated;
    std::vector<ProcessHandle> closed;
    bool failStart = false;

  private:
    std::set<ProcessHandle> open_;
    ProcessHandle next_ = 0x500;
};
