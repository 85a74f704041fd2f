// The composition root of the DLL: the real platform, the application object
// built on it and the module's activation context. Created by the first
// export call, never inside DllMain.
#pragma once

#include <windows.h>

#include <optional>

#include "interface/batch_print_app.h"
#include "interface/win32_platform.h"
#include "platform/win32/unique_handles.h"
#include "ui/module_state.h"

class CModuleRuntime {
  public:
    explicit CModuleRuntime(HMODULE ownModule);

    // Runs the start-up work once: the activation context and InitInstance.
    void EnsureStarted();
    // At unload: only work that is safe under the loader lock.
    void Unload();

    CSheafBatchPrintApp& app() { return app_; }
    HANDLE activationContext() const { return activationContext_.get(); }
    HINSTANCE resourceHandle() const {
        return reinterpret_cast<HINSTANCE>(app_.CurrentResourceModule());
    }

    // The runtime of this module, created on first use.
    static CModuleRuntime& Get();
    // At an explicit unload: Unload, then the runtime is destroyed. Never
    // called at process exit, where nothing of the runtime is torn down.
    static void UnloadModule();
    static void SetOwnModule(HMODULE module);

  private:
    HMODULE own_;
    Win32Platform platform_;
    CSheafBatchPrintApp app_;
    UniqueActivationContext activationContext_;
    bool started_ = false;
};

// What every export takes first: the module started, its resources and
// activation context current (and OLE when asked for), all restored on exit.
class CExportGuard {
  public:
    explicit CExportGuard(bool withOle);
    CSheafBatchPrintApp& app() { return runtime_.app(); }

  private:
    CModuleRuntime& runtime_;
    CResourceHandleScope resources_;
    CActivationScope activation_;
    std::optional<COleScope> ole_;
};
