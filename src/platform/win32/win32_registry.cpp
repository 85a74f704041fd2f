/*
 * Passes registry calls on to Win32 and returns their error codes unchanged, ERROR_SUCCESS (0)
 * meaning success. A key from OpenKey or CreateKey serves the value calls until the caller gives
 * it to CloseKey. Lengths are wchar_t units in the interface and bytes in the calls below it.
 */
#include "platform/win32/win32_registry.h"

#include <windows.h>

namespace {
HKEY ToKey(RegistryKey key) { return reinterpret_cast<HKEY>(key); }
}  // namespace

long Win32Registry::OpenKey(RegistryKey parent, const std::wstring& subKey, std::uint32_t access,
                            RegistryKey& opened) {
    HKEY key = nullptr;
    const LONG r = ::RegOpenKeyExW(ToKey(parent), subKey.c_str(), 0, access, &key);
    // The caller's variable is assigned on success only, so a failed open leaves it as it was.
    if (r == ERROR_SUCCESS) opened = reinterpret_cast<RegistryKey>(key);
    return r;
}

// Opens the key when it already exists. The two cases look alike to the caller, because the
// disposition is not asked for.
long Win32Registry::CreateKey(RegistryKey parent, const std::wstring& subKey, std::uint32_t access,
                              RegistryKey& created) {
    HKEY key = nullptr;
    const LONG r = ::RegCreateKeyExW(ToKey(parent), subKey.c_str(), 0, nullptr,
                                     REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr);
    if (r == ERROR_SUCCESS) created = reinterpret_cast<RegistryKey>(key);
    return r;
}

long Win32Registry::CloseKey(RegistryKey key) { return ::RegCloseKey(ToKey(key)); }

// The length is stored as given, so units has to count the terminating null: "ab" is 3 units,
// written as 6 bytes.
long Win32Registry::SetStringValue(RegistryKey key, const std::wstring& name, const wchar_t* data,
                                   std::uint32_t units) {
    return ::RegSetValueExW(ToKey(key), name.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(data), units * sizeof(wchar_t));
}

long Win32Registry::QueryValue(RegistryKey key, const std::wstring& name, std::uint32_t& type,
                               wchar_t* buffer, std::uint32_t capacity, std::uint32_t& units) {
    DWORD valueType = 0;
    DWORD bytes = capacity * sizeof(wchar_t);
    const LONG r = ::RegQueryValueExW(ToKey(key), name.c_str(), nullptr, &valueType,
                                      reinterpret_cast<BYTE*>(buffer), &bytes);
    type = valueType;
    // When the buffer is too small, r is ERROR_MORE_DATA and units tells the size needed. An odd
    // byte count rounds down: 7 bytes give 3 units.
    units = bytes / sizeof(wchar_t);
    return r;
}
