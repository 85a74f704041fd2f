/*
 * Declares the Win32 implementation of IProcesses. It keeps no state of its own: the handle the
 * caller holds is all that links Start to the later calls.
 */
#pragma once

#include "platform/processes.h"

class Win32Processes : public IProcesses {
  public:
    ProcessHandle Start(const std::wstring& file, const std::wstring& parameters,
                        WindowHandle owner) override;
    bool ExitCode(ProcessHandle process, std::uint32_t& code) override;
    bool Terminate(ProcessHandle process, std::uint32_t exitCode) override;
    void CloseProcess(ProcessHandle process) override;
    bool HasEnded(ProcessHandle process) override;
    /* Returns 0 on failure; otherwise the caller has one more handle to close. */
    ProcessHandle Duplicate(ProcessHandle process) override;
    bool Run(const std::wstring& file, const std::wstring& parameters) override;
    std::wstring SystemFolder() override;
};
