/*
 * Asks the shell for folders of the current user and gives their paths, or nullopt when the call
 * fails or the path is empty. Desktop and documents share a helper that does not create a missing
 * folder, while local application data can be created on request.
 */
#include "platform/win32/win32_shell_folders.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

namespace {

std::optional<std::wstring> SpecialFolder(int csidl) {
    wchar_t buffer[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE) || buffer[0] == L'\0')
        return std::nullopt;
    buffer[MAX_PATH - 1] = L'\0';
    return std::wstring(buffer);
}

}  // namespace

std::optional<std::wstring> Win32ShellFolders::LocalAppDataFolder(bool create) {
    wchar_t buffer[MAX_PATH] = {};
    // CSIDL_LOCAL_APPDATA with CSIDL_FLAG_CREATE is 0x801c.
    const int csidl = CSIDL_LOCAL_APPDATA | (create ? CSIDL_FLAG_CREATE : 0);
    // S_FALSE, for a folder that does not exist, passes the FAILED test but leaves the path empty,
    // so the second test is needed.
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer)) ||
        buffer[0] == L'\0')
        return std::nullopt;
    buffer[MAX_PATH - 1] = L'\0';
    return std::wstring(buffer);
}

std::optional<std::wstring> Win32ShellFolders::DesktopFolder() {
    // This is the directory on disk; CSIDL_DESKTOP would name the virtual root of the shell.
    return SpecialFolder(CSIDL_DESKTOPDIRECTORY);
}

std::optional<std::wstring> Win32ShellFolders::DocumentsFolder() {
    return SpecialFolder(CSIDL_PERSONAL);
}
