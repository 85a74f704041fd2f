// The registry, as the settings store relies on it. Results are Win32 error
// codes as plain numbers; sizes are in UTF-16 code units.
#pragma once

#include <cstdint>
#include <string>

using RegistryKey = std::uintptr_t;  // 0 for none

namespace registry {
inline constexpr RegistryKey kCurrentUser = 0x80000001u;
inline constexpr RegistryKey kLocalMachine = 0x80000002u;

inline constexpr std::uint32_t kKeyRead = 0x20019;
inline constexpr std::uint32_t kKeyWrite = 0x20006;

inline constexpr std::uint32_t kTypeString = 1;        // REG_SZ
inline constexpr std::uint32_t kTypeExpandString = 2;  // REG_EXPAND_SZ
inline constexpr std::uint32_t kTypeDword = 4;         // REG_DWORD

inline constexpr long kSuccess = 0;
inline constexpr long kFileNotFound = 2;
inline constexpr long kAccessDenied = 5;
inline constexpr long kInvalidData = 13;
inline constexpr long kMoreData = 234;
inline constexpr long kBadKey = 1010;
}  // namespace registry

class IRegistry {
  public:
    virtual ~IRegistry() = default;

    virtual long OpenKey(RegistryKey parent, const std::wstring& subKey, std::uint32_t access,
                         RegistryKey& opened) = 0;
    virtual long CreateKey(RegistryKey parent, const std::wstring& subKey, std::uint32_t access,
                           RegistryKey& created) = 0;
    virtual long CloseKey(RegistryKey key) = 0;

    // Stores units code units of data (the terminator included) as REG_SZ.
    virtual long SetStringValue(RegistryKey key, const std::wstring& name, const wchar_t* data,
                                std::uint32_t units) = 0;
    // Reads a value into buffer, which holds capacity code units. On return
    // units holds the number of code units the value's data occupies (also when
    // the buffer was too small, with kMoreData) and type its registry type. The
    // data is copied as stored: it need not end in a terminator.
    virtual long QueryValue(RegistryKey key, const std::wstring& name, std::uint32_t& type,
                            wchar_t* buffer, std::uint32_t capacity, std::uint32_t& units) = 0;
};
