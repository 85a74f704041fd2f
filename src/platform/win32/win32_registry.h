/*
 * Declares the stateless Win32 implementation of IRegistry, whose calls return a Win32 error code
 * and hand their results back through reference parameters.
 */
#pragma once

#include "platform/registry.h"

class Win32Registry : public IRegistry {
  public:
    long OpenKey(RegistryKey parent, const std::wstring& subKey, std::uint32_t access,
                 RegistryKey& opened) override;
    long CreateKey(RegistryKey parent, const std::wstring& subKey, std::uint32_t access,
                   RegistryKey& created) override;
    long CloseKey(RegistryKey key) override;
    long SetStringValue(RegistryKey key, const std::wstring& name, const wchar_t* data,
                        std::uint32_t units) override;
    /* Neither the type nor a terminating null is checked, so read the buffer as text by type and
       units. */
    long QueryValue(RegistryKey key, const std::wstring& name, std::uint32_t& type, wchar_t* buffer,
                    std::uint32_t capacity, std::uint32_t& units) override;
};
