#include "platform/win32/win32_processes.h"

#include <windows.h>

#include <shellapi.h>

ProcessHandle Win32Processes::Start(const std::wstring& file, const std::wstring& parameters,
                                    WindowHandle owner) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = reinterpret_cast<HWND>(owner);
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOWNOACTIVATE;
    if (!::ShellExecuteExW(&info)) return 0;
    return reinterpret_cast<ProcessHandle>(info.hProcess);
}

bool Win32Processes::ExitCode(ProcessHandle process, std::uint32_t& code) {
    DWORD value = 0;
    if (!::GetExitCodeProcess(reinterpret_cast<HANDLE>(process), &value)) return false;
    code = value;
    return true;
}

bool Win32Processes::Terminate(ProcessHandle process, std::uint32_t exitCode) {
    return ::TerminateProcess(reinterpret_cast<HANDLE>(process), exitCode) != FALSE;
}

void Win32Processes::CloseProcess(ProcessHandle process) {
    ::CloseHandle(reinterpret_cast<HANDLE>(process));
}
