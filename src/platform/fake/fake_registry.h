// An in-memory registry with the failures the settings store must survive.
// Keys are named by full path from their root, e.g. L"HKCU\\Software\\Vantrel".
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/fake/fake_text.h"
#include "platform/registry.h"

class FakeRegistry : public IRegistry {
  public:
    struct Value {
        std::uint32_t type = registry::kTypeString;
        std::wstring data;  // code units as stored, terminator included for strings
    };

    long OpenKey(RegistryKey parent, const std::wstring& subKey, std::uint32_t access,
                 RegistryKey& opened) override;
    long CreateKey(RegistryKey parent, const std::wstring& subKey, std::uint32_t access,
                   RegistryKey& created) override;
    long CloseKey(RegistryKey key) override;
    long SetStringValue(RegistryKey key, const std::wstring& name, const wchar_t* data,
                        std::uint32_t units) override;
    long QueryValue(RegistryKey key, const std::wstring& name, std::uint32_t& type, wchar_t* buffer,
                    std::uint32_t capacity, std::uint32_t& units) override;

    // Test set-up and inspection.
    void AddKey(const std::wstring& path);
    void SetValue(const std::wstring& keyPath, const std::wstring& name, std::uint32_t type,
                  const std::wstring& data);
    std::optional<Value> GetValue(const std::wstring& keyPath, const std::wstring& name) const;
    bool HasKey(const std::wstring& path) const;
    // Creating this key with write access fails with access denied; opening
    // it (if it exists) still works.
    void DenyWriteAccess(const std::wstring& path) { deniedWrite_.insert(fake::Folded(path)); }
    // Every create or open of this key fails with the given code.
    void FailKey(const std::wstring& path, long error) { failing_[fake::Folded(path)] = error; }
    // A read into a buffer too small for the value fills the buffer with the
    // value's first units before it reports more data, as a registry may.
    bool fillOnMoreData = false;
    // Every value write fails with the given code (0 lets them succeed).
    void FailValueWrites(long error) { failWrites_ = error; }
    int OpenHandleCount() const { return static_cast<int>(handles_.size()); }
    bool EverTouched(const std::wstring& pathPrefix) const;

  private:
    std::wstring PathOf(RegistryKey key) const;
    long Access(RegistryKey parent, const std::wstring& subKey, std::uint32_t access, bool create,
                RegistryKey& out);

    std::set<std::wstring, fake::LessIgnoringCase> keys_;
    std::map<std::wstring, std::map<std::wstring, Value, fake::LessIgnoringCase>,
             fake::LessIgnoringCase>
        values_;
    std::map<RegistryKey, std::wstring> handles_;
    std::set<std::wstring> deniedWrite_;
    std::map<std::wstring, long> failing_;
    std::set<std::wstring> touched_;
    long failWrites_ = 0;
    RegistryKey nextHandle_ = 0x1000;
};
