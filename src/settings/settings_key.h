// One open registry key of the per-user settings, closed on destruction.
// Every operation returns 0 or a Win32 error code. Only the wide registry
// functions are used: no supported system belongs to the family that needs
// the narrow ones.
#pragma once

#include <cstdint>
#include <string>

#include "platform/registry.h"

class CSettingsKey {
  public:
    explicit CSettingsKey(IRegistry& registry) : registry_(registry) {}
    ~CSettingsKey() { Close(); }
    CSettingsKey(const CSettingsKey&) = delete;
    CSettingsKey& operator=(const CSettingsKey&) = delete;

    long Open(RegistryKey parent, const std::wstring& subKey, std::uint32_t access);
    long Create(RegistryKey parent, const std::wstring& subKey, std::uint32_t access);
    long SetStringValue(const std::wstring& name, const wchar_t* text);
    // count: characters of buffer on input, code units of the value on output.
    // The buffer always ends up holding a terminated text.
    long QueryStringValue(const std::wstring& name, wchar_t* buffer, std::uint32_t* count);
    long Close();

    RegistryKey key() const { return key_; }
    bool HasKey() const { return key_ != 0; }

  private:
    long Replace(long result, RegistryKey opened);

    IRegistry& registry_;
    RegistryKey key_ = 0;
};

bool WriteStringValue(CSettingsKey& holder, const std::wstring& name, const wchar_t* text);
bool ReadStringValue(CSettingsKey& holder, const std::wstring& name, wchar_t* buffer,
                     std::uint32_t* count);
