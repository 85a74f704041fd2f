/*
 * Writes a COM class and its program id into the registry under a chosen root, and removes them
 * again. Registration walks a table of values: the present state of each is first recorded by
 * RegistrationUndo, and only then is the new value written. The first failure in either step stops
 * the walk, makes the undo object restore what it has recorded, and goes back to the caller as an
 * HRESULT. Removal deletes the two key trees whole and has no undo.
 */
#include "viewer_control/registration.h"

#include <objbase.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "SheafViewerControl.h"
#include "platform/win32/unique_handles.h"

namespace {

constexpr wchar_t kClassesKey[] = L"Software\\Classes\\";
constexpr wchar_t kDisplayName[] = L"Sheaf Meridan Viewer Control";

std::wstring ClassIdText() {
    // A GUID in braces takes 38 characters and a terminator, so 40 are enough.
    wchar_t text[40] = {};
    ::StringFromGUID2(CLSID_MeridanViewer, text, 40);
    return text;
}

// Creates the key (and those above it) and sets one string value; an empty
// name sets the key's default value.
LSTATUS SetString(HKEY root, const std::wstring& subKey, const wchar_t* name,
                  const std::wstring& value) {
    HKEY created = nullptr;
    LSTATUS status = ::RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_SET_VALUE, nullptr, &created, nullptr);
    if (status != ERROR_SUCCESS) return status;
    UniqueRegistryKey key(created);
    // The byte count includes the terminator: "Apartment", 9 characters long, is written as 20
    // bytes.
    return ::RegSetValueExW(key.get(), name, 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// A key that is not there counts as success, so removal can be repeated, and Undo can pass a key
// whose creation failed.
LSTATUS DeleteTree(HKEY root, const std::wstring& subKey) {
    const LSTATUS status = ::RegDeleteTreeW(root, subKey.c_str());
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) return status;
    // Takes the key itself if it is still there. If it is already gone, the call fails with a code
    // other than access denied, which counts as success here.
    return ::RegDeleteKeyW(root, subKey.c_str()) == ERROR_ACCESS_DENIED ? ERROR_ACCESS_DENIED
                                                                        : ERROR_SUCCESS;
}

// What registration is about to change, kept so that a write that fails
// halfway puts back what was there before: an earlier registration that
// worked stays as it was, and keys this one created go again.
class RegistrationUndo {
  public:
    explicit RegistrationUndo(HKEY root) : root_(root) {}

    // Remembers the value as it is now, before it is written; another status
    // than ERROR_SUCCESS when it cannot be read.
    LSTATUS Remember(const std::wstring& subKey, const wchar_t* name) {
        // Undo deletes a new key as a whole, so its single values need no record.
        if (IsNewKey(subKey)) return ERROR_SUCCESS;
        const bool seen = IsSeen(subKey);
        HKEY opened = nullptr;
        LSTATUS status = ::RegOpenKeyExW(root_, subKey.c_str(), 0, KEY_QUERY_VALUE, &opened);
        // A missing key counts as new only if no earlier call found it. One that was seen and has
        // vanished since is reported as an error.
        if (status == ERROR_FILE_NOT_FOUND && !seen) {
            newKeys_.push_back(subKey);
            return ERROR_SUCCESS;
        }
        if (status != ERROR_SUCCESS) return status;
        UniqueRegistryKey key(opened);
        if (!seen) seenKeys_.push_back(subKey);
        SavedValue saved{
            subKey, name ? std::optional<std::wstring>(name) : std::nullopt, false, REG_NONE, {}};
        DWORD size = 0;
        // This call asks for the type and size only; the next one fetches the data. If the value
        // grows in between, the second call fails and Remember returns that error, so the value is
        // not overwritten.
        status = ::RegQueryValueExW(key.get(), name, nullptr, &saved.type, nullptr, &size);
        if (status == ERROR_SUCCESS) {
            saved.data.resize(size);
            status =
                ::RegQueryValueExW(key.get(), name, nullptr, &saved.type, saved.data.data(), &size);
            if (status != ERROR_SUCCESS) return status;
            // The value may have shrunk between the two calls.
            saved.data.resize(size);
            saved.existed = true;
        } else if (status != ERROR_FILE_NOT_FOUND) {
            return status;
        }
        // A value that was missing is recorded too, with existed false, so that Undo deletes it.
        values_.push_back(std::move(saved));
        return ERROR_SUCCESS;
    }

    // Puts everything remembered back, the latest first.
    void Undo() {
        // A key that cannot be opened is skipped, and the remaining values are still restored.
        for (auto it = values_.rbegin(); it != values_.rend(); ++it) {
            HKEY opened = nullptr;
            if (::RegOpenKeyExW(root_, it->key.c_str(), 0, KEY_SET_VALUE, &opened) != ERROR_SUCCESS)
                continue;
            UniqueRegistryKey key(opened);
            const wchar_t* name = it->name ? it->name->c_str() : nullptr;
            if (it->existed)
                ::RegSetValueExW(key.get(), name, 0, it->type, it->data.data(),
                                 static_cast<DWORD>(it->data.size()));
            else
                ::RegDeleteValueW(key.get(), name);
        }
        for (auto it = newKeys_.rbegin(); it != newKeys_.rend(); ++it) DeleteTree(root_, *it);
    }

  private:
    // Type and bytes are kept raw, so a value that was not REG_SZ is also put back as it was.
    struct SavedValue {
        std::wstring key;
        std::optional<std::wstring> name;  // none: the key's default value
        bool existed;
        DWORD type;
        std::vector<BYTE> data;
    };

    bool IsNewKey(const std::wstring& key) const {
        return std::find(newKeys_.begin(), newKeys_.end(), key) != newKeys_.end();
    }
    bool IsSeen(const std::wstring& key) const {
        return std::find(seenKeys_.begin(), seenKeys_.end(), key) != seenKeys_.end();
    }

    HKEY root_;
    std::vector<SavedValue> values_;
    std::vector<std::wstring> seenKeys_;  // existed before
    std::vector<std::wstring> newKeys_;   // created by this registration, parents first
};

}  // namespace

HRESULT RegisterViewerClass(HKEY root, const std::wstring& serverPath) {
    const std::wstring classKey = std::wstring(kClassesKey) + L"CLSID\\" + ClassIdText();
    const std::wstring progIdKey = std::wstring(kClassesKey) + kMeridanViewerProgId;
    // Parents must stand before their children. With a child first, RegCreateKeyExW would create
    // the parent on the way; Remember would then take the parent for one that existed before, and
    // Undo would leave it behind.
    const struct {
        std::wstring key;
        const wchar_t* name;
        std::wstring value;
    } values[] = {
        {classKey, nullptr, kDisplayName},
        {classKey + L"\\InprocServer32", nullptr, serverPath},
        {classKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {classKey + L"\\ProgID", nullptr, kMeridanViewerProgId},
        {classKey + L"\\Control", nullptr, L""},
        {progIdKey, nullptr, kDisplayName},
        {progIdKey + L"\\CLSID", nullptr, ClassIdText()},
    };
    RegistrationUndo undo(root);
    for (const auto& entry : values) {
        LSTATUS status = undo.Remember(entry.key, entry.name);
        if (status == ERROR_SUCCESS) status = SetString(root, entry.key, entry.name, entry.value);
        if (status != ERROR_SUCCESS) {
            // Nothing half-registered stays behind, and what was registered
            // before stays.
            undo.Undo();
            return HRESULT_FROM_WIN32(status);
        }
    }
    return S_OK;
}

HRESULT UnregisterViewerClass(HKEY root) {
    const std::wstring classKey = std::wstring(kClassesKey) + L"CLSID\\" + ClassIdText();
    const std::wstring progIdKey = std::wstring(kClassesKey) + kMeridanViewerProgId;
    // Both trees are tried before either result is looked at, so a failure on the first does not
    // keep the second. If both fail, the first error is returned.
    const LSTATUS first = DeleteTree(root, classKey);
    const LSTATUS second = DeleteTree(root, progIdKey);
    if (first != ERROR_SUCCESS) return HRESULT_FROM_WIN32(first);
    return HRESULT_FROM_WIN32(second);
}

HKEY RegistrationRootFor(const wchar_t* commandLine) {
    // The comparison ignores case, so "Machine" works as well, but spaces are not trimmed.
    if (commandLine == nullptr || *commandLine == L'\0' || ::lstrcmpiW(commandLine, L"user") == 0)
        return HKEY_CURRENT_USER;
    if (::lstrcmpiW(commandLine, L"machine") == 0) return HKEY_LOCAL_MACHINE;
    return nullptr;
}
