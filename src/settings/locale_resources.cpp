#include "settings/locale_resources.h"

#include <cstdint>

#include "settings/printing_key.h"
#include "settings/settings_key.h"

bool IsPlainLocaleName(const std::wstring& name) {
    if (name.empty() || name.size() >= kLocaleCharacters) return false;
    for (wchar_t c : name) {
        const bool plain = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
                           (c >= L'0' && c <= L'9') || c == L'-';
        if (!plain) return false;
    }
    return true;
}

std::wstring GetLocaleName(IRegistry& registry, const std::wstring& productName) {
    std::wstring result = kDefaultLocale;
    const std::wstring path = L"SOFTWARE\\Vantrel\\" + ProductKeyName(productName) + L"\\Settings";

    CSettingsKey key(registry);
    if (key.Open(registry::kLocalMachine, path, registry::kKeyRead) != registry::kSuccess ||
        !key.HasKey()) {
        if (key.Open(registry::kCurrentUser, path, registry::kKeyRead) != registry::kSuccess ||
            !key.HasKey())
            return result;
    }

    // A locale takes at most 16 characters with its terminator. The buffer has
    // one more, so a value of 16 characters stored without a terminator reads
    // as too long instead of being cut to 15; a read that did not return the
    // whole value (more data) leaves nothing to use. A value of another
    // string type still reads whole and is used.
    wchar_t buffer[kLocaleCharacters + 1] = {};
    std::uint32_t count = kLocaleCharacters + 1;
    const long read = key.QueryStringValue(L"Locale", buffer, &count);
    const bool whole = read == registry::kSuccess || read == registry::kInvalidData;
    if (whole && buffer[0] != L'\0' && IsPlainLocaleName(buffer)) result = buffer;
    key.Close();
    return result;
}

std::wstring GetModuleDirectory(IModuleInfo& modules, ModuleHandle module) {
    const auto path = modules.ModuleFileName(module);
    if (!path) return {};
    const auto slash = path->find_last_of(L'\\');
    if (slash == std::wstring::npos) return {};
    return path->substr(0, slash + 1);
}

std::wstring BuildResourcePath(IModuleInfo& modules, ModuleHandle module,
                               const std::wstring& locale, const std::wstring& fileName) {
    std::wstring path = GetModuleDirectory(modules, module);
    if (!locale.empty()) path += locale;
    path += L"\\";
    path += fileName;
    return path;
}

namespace {

// Only a full path is loaded: a bare relative name would be looked up along
// the search path.
bool IsFullPath(const std::wstring& path) {
    const bool drive = path.size() >= 3 && path[1] == L':' && path[2] == L'\\';
    return drive || path.compare(0, 2, L"\\\\") == 0;
}

ModuleHandle LoadIfFullPath(IModuleInfo& modules, const std::wstring& path) {
    return IsFullPath(path) ? modules.LoadResourceModule(path) : 0;
}

}  // namespace

LoadedResourceModule LoadLocaleResourceModule(IModuleInfo& modules, IMessageBoxes& boxes,
                                              ModuleHandle module, const std::wstring& locale,
                                              const std::wstring& fileName) {
    const std::wstring localePath = BuildResourcePath(modules, module, locale, fileName);
    if (ModuleHandle h = LoadIfFullPath(modules, localePath)) return {h, localePath};
    const std::wstring fallbackPath = BuildResourcePath(modules, module, kDefaultLocale, fileName);
    if (ModuleHandle h = LoadIfFullPath(modules, fallbackPath)) return {h, fallbackPath};
    boxes.Show(0, kLocaleErrorText + fallbackPath, kLocaleErrorCaption,
               mb::kOk | mb::kIconExclamation);
    return {};
}
