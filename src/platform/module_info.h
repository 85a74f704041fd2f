// Module files, their version resources and the resource modules.
#pragma once

#include <optional>
#include <string>

#include "platform/handles.h"

class IModuleInfo {
  public:
    virtual ~IModuleInfo() = default;
    // The full path of the file a module was loaded from (0: the process's
    // executable), read into a 260-character buffer. None when it cannot be
    // had or fills the whole buffer, since it may then be cut off.
    virtual std::optional<std::wstring> ModuleFileName(ModuleHandle module) = 0;
    // A text of a file's version resource, e.g.
    // "\StringFileInfo\040904e4\ProductName"; none when absent.
    virtual std::optional<std::wstring> VersionText(const std::wstring& path,
                                                    const std::wstring& subBlock) = 0;

    // Loads a resource module so that none of its code runs; 0 on failure.
    virtual ModuleHandle LoadResourceModule(const std::wstring& path) = 0;
    virtual void FreeResourceModule(ModuleHandle module) = 0;
    // A string resource of a module; empty when it is missing.
    virtual std::wstring LoadResourceString(ModuleHandle module, unsigned id) = 0;
};
