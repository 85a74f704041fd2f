// Chooses the locale of the host product and loads the satellite resource
// module of that locale, falling back to en-US.
#pragma once

#include <cstddef>
#include <string>

#include "platform/message_boxes.h"
#include "platform/module_info.h"
#include "platform/registry.h"

inline constexpr wchar_t kDefaultLocale[] = L"en-US";
// The room for a locale name, its terminator included.
inline constexpr std::size_t kLocaleCharacters = 16;
inline constexpr wchar_t kResourceModuleFile[] = L"SheafBatchPrintRes.dll";
inline constexpr wchar_t kLocaleErrorText[] = L"Unable to load the following locale resource:\n";
inline constexpr wchar_t kLocaleErrorCaption[] = L"Locale Resource Error";

// A locale name becomes part of a path a module is loaded from: only letters,
// digits and hyphens, at most 15 characters, are accepted.
bool IsPlainLocaleName(const std::wstring& name);

// The "Locale" value of SOFTWARE\Vantrel\<product>\Settings, from the machine
// key or, only when that key cannot be opened, the user key; "en-US" when
// there is none or it is not a plain locale name.
std::wstring GetLocaleName(IRegistry& registry, const std::wstring& productName);

// The folder of the module's file, with its trailing backslash; empty when the
// path is unavailable or has no backslash.
std::wstring GetModuleDirectory(IModuleInfo& modules, ModuleHandle module);
std::wstring BuildResourcePath(IModuleInfo& modules, ModuleHandle module,
                               const std::wstring& locale, const std::wstring& fileName);

struct LoadedResourceModule {
    ModuleHandle handle = 0;
    std::wstring path;  // full path of the loaded file
};

// The locale's module, else the en-US one; when neither loads, one warning
// naming the en-US path and an empty result.
LoadedResourceModule LoadLocaleResourceModule(IModuleInfo& modules, IMessageBoxes& boxes,
                                              ModuleHandle module, const std::wstring& locale,
                                              const std::wstring& fileName);
