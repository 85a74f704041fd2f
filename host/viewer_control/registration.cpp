#include "viewer_control/registration.h"

#include <objbase.h>

#include "SheafViewerControl.h"
#include "platform/win32/unique_handles.h"

namespace {

constexpr wchar_t kClassesKey[] = L"Software\\Classes\\";
constexpr wchar_t kDisplayName[] = L"Sheaf Meridan Viewer Control";

std::wstring ClassIdText() {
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
    return ::RegSetValueExW(key.get(), name, 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

LSTATUS DeleteTree(HKEY root, const std::wstring& subKey) {
    const LSTATUS status = ::RegDeleteTreeW(root, subKey.c_str());
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) return status;
    return ::RegDeleteKeyW(root, subKey.c_str()) == ERROR_ACCESS_DENIED ? ERROR_ACCESS_DENIED
                                                                        : ERROR_SUCCESS;
}

}  // namespace

HRESULT RegisterViewerClass(HKEY root, const std::wstring& serverPath) {
    const std::wstring classKey = std::wstring(kClassesKey) + L"CLSID\\" + ClassIdText();
    const std::wstring progIdKey = std::wstring(kClassesKey) + kMeridanViewerProgId;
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
    for (const auto& entry : values) {
        const LSTATUS status = SetString(root, entry.key, entry.name, entry.value);
        if (status != ERROR_SUCCESS) {
            // Nothing half-registered stays behind.
            UnregisterViewerClass(root);
            return HRESULT_FROM_WIN32(status);
        }
    }
    return S_OK;
}

HRESULT UnregisterViewerClass(HKEY root) {
    const std::wstring classKey = std::wstring(kClassesKey) + L"CLSID\\" + ClassIdText();
    const std::wstring progIdKey = std::wstring(kClassesKey) + kMeridanViewerProgId;
    const LSTATUS first = DeleteTree(root, classKey);
    const LSTATUS second = DeleteTree(root, progIdKey);
    if (first != ERROR_SUCCESS) return HRESULT_FROM_WIN32(first);
    return HRESULT_FROM_WIN32(second);
}

HKEY RegistrationRootFor(const wchar_t* commandLine) {
    if (commandLine == nullptr || *commandLine == L'\0' || ::lstrcmpiW(commandLine, L"user") == 0)
        return HKEY_CURRENT_USER;
    if (::lstrcmpiW(commandLine, L"machine") == 0) return HKEY_LOCAL_MACHINE;
    return nullptr;
}
