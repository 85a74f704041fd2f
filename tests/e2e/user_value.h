// A registry value of the current user, set for the length of a test and put
// back as it was (or removed when it did not exist).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// The constructor takes the snapshot and the destructor writes it back, so objects for the same
// value must be destroyed in reverse order of creation.
class UserValue {
  public:
    UserValue(const wchar_t* key, const wchar_t* name) : key_(key), name_(name) {
        HKEY handle = nullptr;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, key_, 0, KEY_READ, &handle) == ERROR_SUCCESS) {
            DWORD size = 0;
            // The first query yields the size, the second the bytes. A missing key or value leaves
            // had_ false.
            if (::RegQueryValueExW(handle, name_, nullptr, &type_, nullptr, &size) ==
                ERROR_SUCCESS) {
                saved_.resize(size);
                had_ = ::RegQueryValueExW(handle, name_, nullptr, &type_, saved_.data(), &size) ==
                       ERROR_SUCCESS;
            }
            ::RegCloseKey(handle);
        }
    }
    ~UserValue() {
        HKEY handle = nullptr;
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, key_, 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                              nullptr) != ERROR_SUCCESS)
            return;
        // The type is restored with the bytes. Without an earlier value only the value is deleted;
        // a key created meanwhile stays.
        if (had_)
            ::RegSetValueExW(handle, name_, 0, type_, saved_.data(),
                             static_cast<DWORD>(saved_.size()));
        else
            ::RegDeleteValueW(handle, name_);
        ::RegCloseKey(handle);
    }
    // A copy would restore the value a second time, when it is destroyed.
    UserValue(const UserValue&) = delete;
    UserValue& operator=(const UserValue&) = delete;
    // The size counts bytes including the terminating null: "ab" is stored as 6.
    void SetString(const std::wstring& text) const {
        Set(REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    void SetDword(DWORD value) const {
        Set(REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    }

  private:
    void Set(DWORD type, const BYTE* data, DWORD size) const {
        HKEY handle = nullptr;
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, key_, 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                              nullptr) != ERROR_SUCCESS)
            return;
        ::RegSetValueExW(handle, name_, 0, type, data, size);
        ::RegCloseKey(handle);
    }
    // Only the pointers are kept, so both strings must outlive the object, whose destructor still
    // uses them.
    const wchar_t* key_;
    const wchar_t* name_;
    bool had_ = false;
    DWORD type_ = 0;
    std::vector<BYTE> saved_;
};

}  // namespace e2e
