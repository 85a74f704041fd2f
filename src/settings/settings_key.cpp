/*
 * Wraps a single registry handle: opening or creating goes through Replace, which swaps the held
 * key, and Close gives it up. Values are read and written through that key, with lengths counted
 * in characters, terminator included. The two free functions at the end reduce the error codes to
 * a yes or no.
 */
#include "settings/settings_key.h"

#include <cwchar>

// A failed open leaves the key held before in place. On success the old key is closed only after
// the new one exists, so a holder's own key can serve as parent; the result is then that of the
// close.
long CSettingsKey::Replace(long result, RegistryKey opened) {
    if (result != registry::kSuccess) return result;
    long closed = Close();
    key_ = opened;
    return closed;
}

long CSettingsKey::Open(RegistryKey parent, const std::wstring& subKey, std::uint32_t access) {
    if (parent == 0) return registry::kBadKey;
    RegistryKey opened = 0;
    long result = registry_.OpenKey(parent, subKey, access, opened);
    return Replace(result, opened);
}

long CSettingsKey::Create(RegistryKey parent, const std::wstring& subKey, std::uint32_t access) {
    if (parent == 0) return registry::kBadKey;
    RegistryKey created = 0;
    long result = registry_.CreateKey(parent, subKey, access, created);
    return Replace(result, created);
}

long CSettingsKey::SetStringValue(const std::wstring& name, const wchar_t* text) {
    if (key_ == 0 || text == nullptr) return registry::kBadKey;
    // The terminator is counted, so "en-US" is stored as 6 units.
    const auto units = static_cast<std::uint32_t>(std::wcslen(text) + 1);
    return registry_.SetStringValue(key_, name, text, units);
}

long CSettingsKey::QueryStringValue(const std::wstring& name, wchar_t* buffer,
                                    std::uint32_t* count) {
    if (key_ == 0 || count == nullptr) return registry::kInvalidData;
    const std::uint32_t capacity = *count;
    if (buffer == nullptr || capacity == 0) return registry::kInvalidData;

    std::uint32_t type = 0;
    std::uint32_t units = 0;
    long result = registry_.QueryValue(key_, name, type, buffer, capacity, units);
    *count = units;

    // The registry hands back the stored data as it is, terminated or not:
    // make sure the caller always gets a text that ends inside its buffer.
    if (result == registry::kSuccess) {
        // With room for 17, a value of 5 units without terminator gets one at index 5. A value
        // that fills the buffer loses its last character to the terminator instead, and an empty
        // one is ended at index 0.
        const std::uint32_t stored = units < capacity ? units : capacity;
        if (stored == capacity) {
            if (buffer[capacity - 1] != L'\0') buffer[capacity - 1] = L'\0';
        } else if (stored == 0 || buffer[stored - 1] != L'\0') {
            buffer[stored] = L'\0';
        }
    } else {
        buffer[capacity - 1] = L'\0';
        return result;
    }
    // Tested only after the text is terminated, so a caller that accepts kInvalidData, as
    // GetLocaleName does, can still use the buffer.
    if (type != registry::kTypeString) return registry::kInvalidData;
    return registry::kSuccess;
}

long CSettingsKey::Close() {
    if (key_ == 0) return registry::kSuccess;
    long result = registry_.CloseKey(key_);
    // Forgotten even when closing fails, so the destructor does not close the same handle twice.
    key_ = 0;
    return result;
}

bool WriteStringValue(CSettingsKey& holder, const std::wstring& name, const wchar_t* text) {
    if (!holder.HasKey()) return false;
    return holder.SetStringValue(name, text) == registry::kSuccess;
}

bool ReadStringValue(CSettingsKey& holder, const std::wstring& name, wchar_t* buffer,
                     std::uint32_t* count) {
    if (holder.HasKey() && holder.QueryStringValue(name, buffer, count) == registry::kSuccess)
        return true;
    // The buffer is not cleared on failure; the zero count is what marks it as holding no value.
    if (count != nullptr) *count = 0;
    return false;
}
