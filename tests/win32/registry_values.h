// Reads the registry as the tests check what was written there.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace win32test {

// The string value (REG_SZ) name of root\key (up to 1023 characters); nullopt when
// the key or the value is missing or not a string.
inline std::optional<std::wstring> StringValue(HKEY root, const std::wstring& key,
                                               const wchar_t* name) {
    wchar_t buffer[1024] = {};
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    if (::RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(buffer);
}

}  // namespace win32test
