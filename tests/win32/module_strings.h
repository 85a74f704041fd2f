// The strings of a resource module the test has loaded, looked up as the
// module looks up its own.
#pragma once

#include <windows.h>

#include <string>

#include "platform/handles.h"
#include "platform/win32/win32_module_info.h"
#include "settings/resource_strings.h"

namespace win32test {

class ModuleStrings : public IResourceStrings {
  public:
    explicit ModuleStrings(ModuleHandle module) : module_(module) {}
    explicit ModuleStrings(HINSTANCE module) : module_(reinterpret_cast<ModuleHandle>(module)) {}
    std::wstring ResourceString(unsigned id) override {
        return info_.LoadResourceString(module_, id);
    }

  private:
    Win32ModuleInfo info_;
    ModuleHandle module_;
};

}  // namespace win32test
