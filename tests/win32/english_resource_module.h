// The en-US resource module beside the test, loaded as the module loads its
// own and freed when its owner goes: the fixtures' dialogs, strings and
// bitmaps come from it.
#pragma once

#include <windows.h>

#include "platform/handles.h"
#include "platform/win32/win32_module_info.h"
#include "win32_test_support.h"

namespace win32test {

class EnglishResourceModule {
  public:
    EnglishResourceModule()
        : module_(info_.LoadResourceModule(ExecutableFolder() + L"en-US\\SheafBatchPrintRes.dll")) {
    }
    ~EnglishResourceModule() {
        if (module_ != 0) info_.FreeResourceModule(module_);
    }
    EnglishResourceModule(const EnglishResourceModule&) = delete;
    EnglishResourceModule& operator=(const EnglishResourceModule&) = delete;

    bool loaded() const { return module_ != 0; }
    ModuleHandle handle() const { return module_; }
    HINSTANCE instance() const { return reinterpret_cast<HINSTANCE>(module_); }

  private:
    Win32ModuleInfo info_;
    ModuleHandle module_ = 0;
};

}  // namespace win32test
