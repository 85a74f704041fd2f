/*
 * Compares names through the shell's string functions, whose negative, zero or positive result is
 * returned as it is. NaturalOrderAvailable tells whether the system is recent enough for natural
 * order.
 */
#include "platform/win32/win32_name_ordering.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shlwapi.h>

bool Win32NameOrdering::NaturalOrderAvailable() {
    // Version 5.1 or later.
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    info.dwMajorVersion = 5;
    info.dwMinorVersion = 1;
    DWORDLONG condition = ::VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL);
    // The minor version counts only when the major versions are equal, so 6.0 passes although its
    // minor 0 is below 1.
    condition = ::VerSetConditionMask(condition, VER_MINORVERSION, VER_GREATER_EQUAL);
    return ::VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION, condition) != FALSE;
}

int Win32NameOrdering::CompareNaturally(const std::wstring& a, const std::wstring& b) {
    return ::StrCmpLogicalW(a.c_str(), b.c_str());
}

int Win32NameOrdering::CompareIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return ::StrCmpIW(a.c_str(), b.c_str());
}
