// The process the processes test starts, in the printing instance's place: it
// writes its command line and how it was asked to show itself into the file
// named by SBP_PROCESS_PROBE_REPORT, then waits to be terminated (at most
// 60 s). The report is UTF-16: the command line, a line feed, then the
// STARTUPINFO flags, the show command and the process id as numbers.
#include <windows.h>

#include <string>

int wmain() {
    wchar_t reportPath[MAX_PATH] = {};
    if (::GetEnvironmentVariableW(L"SBP_PROCESS_PROBE_REPORT", reportPath, MAX_PATH) == 0) return 1;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    ::GetStartupInfoW(&startup);
    const std::wstring report =
        std::wstring(::GetCommandLineW()) + L"\n" + std::to_wstring(startup.dwFlags) + L" " +
        std::to_wstring(startup.wShowWindow) + L" " + std::to_wstring(::GetCurrentProcessId());
    const std::wstring partial = std::wstring(reportPath) + L".partial";
    HANDLE file = ::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 2;
    DWORD written = 0;
    ::WriteFile(file, report.data(), static_cast<DWORD>(report.size() * sizeof(wchar_t)), &written,
                nullptr);
    ::CloseHandle(file);
    // The report appears whole or not at all.
    ::MoveFileExW(partial.c_str(), reportPath, MOVEFILE_REPLACE_EXISTING);
    ::Sleep(60000);
    return 3;
}
