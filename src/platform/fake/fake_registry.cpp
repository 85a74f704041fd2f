/*
 * Keeps a registry in memory as a set of key paths, a map of values by path and a map from open
 * handles to paths. OpenKey and CreateKey both go through Access, which applies the failures a
 * test has set before it issues a handle. Value calls turn the handle back into its path and fail
 * with the invalid handle code 6 once it is closed. SetValue and GetValue work by path and bypass
 * handles and failures.
 */
#include "platform/fake/fake_registry.h"

#include <algorithm>

// An empty result means an unknown or closed handle. The two roots are answered without an entry
// in handles_, so they need no opening and do not add to OpenHandleCount.
std::wstring FakeRegistry::PathOf(RegistryKey key) const {
    if (key == registry::kCurrentUser) return L"HKCU";
    if (key == registry::kLocalMachine) return L"HKLM";
    auto it = handles_.find(key);
    return it == handles_.end() ? std::wstring() : it->second;
}

void FakeRegistry::AddKey(const std::wstring& path) {
    std::size_t pos = 0;
    // Adds each ancestor first, so parents can be opened as well: HKCU\A\B enters HKCU, then
    // HKCU\A, and the full path after the loop. Searching from pos + 1 steps past the separator
    // just found.
    while ((pos = path.find(L'\\', pos + 1)) != std::wstring::npos)
        keys_.insert(path.substr(0, pos));
    keys_.insert(path);
}

bool FakeRegistry::HasKey(const std::wstring& path) const { return keys_.count(path) != 0; }

bool FakeRegistry::EverTouched(const std::wstring& prefix) const {
    const std::wstring folded = fake::Folded(prefix);
    return std::any_of(touched_.begin(), touched_.end(), [&](const std::wstring& p) {
        // Compares text, not whole key names, so the prefix HKCU\Soft also matches HKCU\Software.
        return p.compare(0, folded.size(), folded) == 0;
    });
}

long FakeRegistry::Access(RegistryKey parent, const std::wstring& subKey, std::uint32_t access,
                          bool create, RegistryKey& out) {
    const std::wstring parentPath = PathOf(parent);
    if (parentPath.empty()) return 6;  // ERROR_INVALID_HANDLE
    const std::wstring path = parentPath + L"\\" + subKey;
    const std::wstring folded = fake::Folded(path);
    // Comes before the key is looked up or added, so a create that fails this way leaves no key
    // behind.
    if (auto f = failing_.find(folded); f != failing_.end()) return f->second;
    if (create) {
        // Bits that kKeyWrite shares with kKeyRead are masked out, so a create asking for read
        // access alone is not denied.
        if ((access & registry::kKeyWrite & ~registry::kKeyRead) != 0 && deniedWrite_.count(folded))
            return registry::kAccessDenied;
        AddKey(path);
        // Reached by successful creates, including those of a key that already exists; plain opens
        // leave no trace here.
        touched_.insert(folded);
    } else if (!HasKey(path)) {
        return registry::kFileNotFound;
    }
    out = nextHandle_++;
    handles_[out] = path;
    return registry::kSuccess;
}

long FakeRegistry::OpenKey(RegistryKey parent, const std::wstring& subKey, std::uint32_t access,
                           RegistryKey& opened) {
    return Access(parent, subKey, access, false, opened);
}

long FakeRegistry::CreateKey(RegistryKey parent, const std::wstring& subKey, std::uint32_t access,
                             RegistryKey& created) {
    return Access(parent, subKey, access, true, created);
}

long FakeRegistry::CloseKey(RegistryKey key) {
    return handles_.erase(key) != 0 ? registry::kSuccess : 6;
}

long FakeRegistry::SetStringValue(RegistryKey key, const std::wstring& name, const wchar_t* data,
                                  std::uint32_t units) {
    auto it = handles_.find(key);
    if (it == handles_.end()) return 6;
    // The handle is checked first, so a bad handle gives 6 even while writes are set to fail.
    if (failWrites_ != 0) return failWrites_;
    // Stores exactly the units passed, so a terminator is kept only if the caller counted it.
    values_[it->second][name] = Value{registry::kTypeString, std::wstring(data, units)};
    return registry::kSuccess;
}

long FakeRegistry::QueryValue(RegistryKey key, const std::wstring& name, std::uint32_t& type,
                              wchar_t* buffer, std::uint32_t capacity, std::uint32_t& units) {
    auto it = handles_.find(key);
    if (it == handles_.end()) return 6;
    auto keyValues = values_.find(it->second);
    if (keyValues == values_.end()) return registry::kFileNotFound;
    auto value = keyValues->second.find(name);
    if (value == keyValues->second.end()) return registry::kFileNotFound;
    type = value->second.type;
    // Set before the capacity check, so the caller learns the size it needs. A value of 5 units
    // read with capacity 4 gives units 5 and kMoreData; the buffer stays untouched, or gets the
    // first 4 units when fillOnMoreData is set.
    units = static_cast<std::uint32_t>(value->second.data.size());
    if (units > capacity) {
        if (fillOnMoreData)
            std::copy(value->second.data.begin(), value->second.data.begin() + capacity, buffer);
        return registry::kMoreData;
    }
    std::copy(value->second.data.begin(), value->second.data.end(), buffer);
    return registry::kSuccess;
}

void FakeRegistry::SetValue(const std::wstring& keyPath, const std::wstring& name,
                            std::uint32_t type, const std::wstring& data) {
    // Without the key entry the value would be stored but OpenKey would not find its key. Set-up
    // done this way does not count for EverTouched.
    AddKey(keyPath);
    values_[keyPath][name] = Value{type, data};
}

std::optional<FakeRegistry::Value> FakeRegistry::GetValue(const std::wstring& keyPath,
                                                          const std::wstring& name) const {
    auto keyValues = values_.find(keyPath);
    if (keyValues == values_.end()) return std::nullopt;
    auto value = keyValues->second.find(name);
    if (value == keyValues->second.end()) return std::nullopt;
    return value->second;
}
