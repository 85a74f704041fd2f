/*
 * Thin wrappers over the shell's logical string compare and the system's tick count, sleep and
 * local time calls, keeping no state of their own.
 */
#include "print_job/win32/win32_print_services.h"

#include <shlwapi.h>
#include <windows.h>

#include <cwchar>

int CShellNameOrder::Compare(const std::wstring& a, const std::wstring& b) {
    return ::StrCmpLogicalW(a.c_str(), b.c_str());
}

std::int64_t CWin32PrintClock::Milliseconds() {
    return static_cast<std::int64_t>(::GetTickCount64());
}

// A zero or negative wait becomes Sleep(0); cast unchecked, -1 would turn into INFINITE.
void CWin32PrintClock::Sleep(std::int32_t milliseconds) {
    ::Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
}

std::wstring CWin32PrintClock::LocalTimeText() {
    SYSTEMTIME t{};
    ::GetLocalTime(&t);
    wchar_t text[32];
    std::swprintf(text, 32, L"%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond);
    return text;
}
