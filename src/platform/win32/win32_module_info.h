/*
 * Module paths, version texts and resource strings over Win32. Each LoadResourceModule result
 * other than 0 needs one FreeResourceModule call, since the class does not track them.
 */
#pragma once

#include "platform/module_info.h"

class Win32ModuleInfo : public IModuleInfo {
  public:
    std::optional<std::wstring> ModuleFileName(ModuleHandle module) override;
    std::optional<std::wstring> VersionText(const std::wstring& path,
                                            const std::wstring& subBlock) override;
    ModuleHandle LoadResourceModule(const std::wstring& path) override;
    void FreeResourceModule(ModuleHandle module) override;
    std::wstring LoadResourceString(ModuleHandle module, unsigned id) override;
};
