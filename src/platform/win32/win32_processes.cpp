/*
 * Starts programs through the shell and works on the process handles that come back. A handle from
 * Start or Duplicate belongs to the caller: it goes unchanged into ExitCode, HasEnded and
 * Terminate, and CloseProcess ends its use. Run asks for no handle, so nothing needs closing after
 * it. SystemFolder stands apart and just looks up a path.
 */
#include "platform/win32/win32_processes.h"

#include <windows.h>

#include <shellapi.h>

ProcessHandle Win32Processes::Start(const std::wstring& file, const std::wstring& parameters,
                                    WindowHandle owner) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // Without this flag hProcess stays null, and the caller would have nothing to wait on or to
    // close.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = reinterpret_cast<HWND>(owner);
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOWNOACTIVATE;
    // 0 means failure here, but a successful start can give 0 too: the shell may pass the file to
    // a process already running and then sets no hProcess.
    if (!::ShellExecuteExW(&info)) return 0;
    return reinterpret_cast<ProcessHandle>(info.hProcess);
}

// code is written on success only. A process still running succeeds with STILL_ACTIVE (259), which
// a program may also return itself, so HasEnded is the call that tells whether it has finished.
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

bool Win32Processes::HasEnded(ProcessHandle process) {
    // The zero timeout makes this a poll that does not block; a wait that fails counts as not
    // ended.
    return ::WaitForSingleObject(reinterpret_cast<HANDLE>(process), 0) == WAIT_OBJECT_0;
}

// The copy has the same access as the original and a life of its own: closing one leaves the other
// usable, and both need CloseProcess.
ProcessHandle Win32Processes::Duplicate(ProcessHandle process) {
    HANDLE copy = nullptr;
    HANDLE self = ::GetCurrentProcess();
    if (!::DuplicateHandle(self, reinterpret_cast<HANDLE>(process), self, &copy, 0, FALSE,
                           DUPLICATE_SAME_ACCESS))
        return 0;
    return reinterpret_cast<ProcessHandle>(copy);
}

bool Win32Processes::Run(const std::wstring& file, const std::wstring& parameters) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // A program that cannot be started is not reported to the user.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ::ShellExecuteExW(&info) != FALSE;
}

std::wstring Win32Processes::SystemFolder() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    // When the buffer is too short the call returns the size it needs, not a copied length, so
    // such a value must not reach the string constructor below.
    if (length == 0 || length >= MAX_PATH) return {};
    std::wstring text(folder, length);
    while (!text.empty() && text.back() == L'\\') text.pop_back();
    return text;
}
