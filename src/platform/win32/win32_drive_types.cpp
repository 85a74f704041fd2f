/*
 * Passes the root to GetDriveTypeW and returns its code unchanged.
 */
#include "platform/win32/win32_drive_types.h"

#include <windows.h>

std::uint32_t Win32DriveTypes::DriveType(const std::wstring& root) {
    return ::GetDriveTypeW(root.c_str());
}
