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
};
