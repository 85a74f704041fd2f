/*
 * Reads a module's path, version texts and string resources through Win32, copying the texts into
 * strings of their own. A module from LoadResourceModule serves LoadResourceString until it is
 * given to FreeResourceModule; the caller owns it in between.
 */
#include "platform/win32/win32_module_info.h"

#include <windows.h>

#include <vector>

std::optional<std::wstring> Win32ModuleInfo::ModuleFileName(ModuleHandle module) {
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(reinterpret_cast<HMODULE>(module), buffer, MAX_PATH);
    // A path that fills the whole buffer may have been cut off.
    if (length == 0 || length >= MAX_PATH) return std::nullopt;
    return std::wstring(buffer, length);
}

std::optional<std::wstring> Win32ModuleInfo::VersionText(const std::wstring& path,
                                                         const std::wstring& subBlock) {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<unsigned char> block(size);
    // The block must outlive the query below, because VerQueryValueW returns a pointer into it,
    // not a copy.
    if (!::GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return std::nullopt;
    void* value = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(block.data(), subBlock.c_str(), &value, &length) || value == nullptr)
        return std::nullopt;
    const auto* text = static_cast<const wchar_t*>(value);
    // For a string value the length counts characters, so subBlock has to name a string; for
    // binary values it counts bytes.
    std::wstring result(text, length);
    // The length can include the terminator: "1.2" reported as 4 characters is cut to 3 here.
    if (const auto end = result.find(L'\0'); end != std::wstring::npos) result.resize(end);
    return result;
}

ModuleHandle Win32ModuleInfo::LoadResourceModule(const std::wstring& path) {
    // Loaded as a data and image resource file: none of its code runs.
    HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr,
                                      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    // A failed load gives 0, which FreeResourceModule ignores.
    return reinterpret_cast<ModuleHandle>(module);
}

void Win32ModuleInfo::FreeResourceModule(ModuleHandle module) {
    if (module != 0) ::FreeLibrary(reinterpret_cast<HMODULE>(module));
}

std::wstring Win32ModuleInfo::LoadResourceString(ModuleHandle module, unsigned id) {
    // A buffer size of 0 asks for a pointer to the string inside the module.
    const wchar_t* text = nullptr;
    const int length =
        ::LoadStringW(reinterpret_cast<HINSTANCE>(module), id, reinterpret_cast<LPWSTR>(&text), 0);
    // A missing string and an empty one both give an empty result. The text in the module has no
    // terminator, so only the returned length marks its end.
    if (length <= 0 || text == nullptr) return {};
    return std::wstring(text, static_cast<std::size_t>(length));
}
