#pragma once

#include <cstdint>
#include <string>

#include "platform/handles.h"

class IProcesses {
  public:
    virtual ~IProcesses() = default;
    static constexpr std::uint32_t kStillActive = 259;

    // Opens file with the verb "open" and parameters exactly as given, owned
    // by owner and shown without activation; the new process or 0.
    virtual ProcessHandle Start(const std::wstring& file, const std::wstring& parameters,
                                WindowHandle owner) = 0;
    // False when the exit code cannot be had.
    virtual bool ExitCode(ProcessHandle process, std::uint32_t& code) = 0;
    virtual bool Terminate(ProcessHandle process, std::uint32_t exitCode) = 0;
    virtual void CloseProcess(ProcessHandle process) = 0;
    // Whether the process has ended, asked without waiting. A handle that
    // cannot be asked counts as not ended.
    virtual bool HasEnded(ProcessHandle process) = 0;
    // A second handle of the same process, closed apart; 0 on failure.
    virtual ProcessHandle Duplicate(ProcessHandle process) = 0;

    // Runs file with parameters: default verb, no owner, no working folder,
    // shown normally; no handle is kept. False when it cannot be started.
    virtual bool Run(const std::wstring& file, const std::wstring& parameters) = 0;
    // The system folder (the one that holds the system's own programs),
    // without a trailing backslash; empty when unavailable.
    virtual std::wstring SystemFolder() = 0;
};
