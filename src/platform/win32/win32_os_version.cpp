/*
 * Asks Windows for its platform id and for a minimum major version, each time anew.
 */
#include "platform/win32/win32_os_version.h"

#include <windows.h>

std::uint32_t Win32OsVersion::PlatformId() {
    OSVERSIONINFOW info{};
    // The call uses this size to tell which structure it was given and fails without it.
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!::GetVersionExW(&info)) return 0;
#pragma GCC diagnostic pop
    return info.dwPlatformId;
}

bool Win32OsVersion::MajorVersionAtLeast(std::uint32_t major) {
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    info.dwMajorVersion = major;
    // Only the major version is compared, so any minor version passes.
    const DWORDLONG condition = ::VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL);
    return ::VerifyVersionInfoW(&info, VER_MAJORVERSION, condition) != FALSE;
}
