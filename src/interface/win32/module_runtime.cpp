/*
 * Holds the module's single runtime in static storage and binds the application object to the
 * wizard, the progress dialog and an activation context. DllMain stores the module handle; the
 * first export guard creates the runtime from it and runs start-up, which later guards find done.
 * An explicit unload closes the dialogs, ends the application, then destroys the runtime.
 */
#include "interface/win32/module_runtime.h"

#include <type_traits>

#include "interface/explicit_lifetime.h"

#include "handoff/win32/sheaf_batch_print_prog_dlg.h"
#include "interface/wizard_composition.h"

namespace {

HMODULE ownModule = nullptr;
// Created by the first export, destroyed only at an explicit unload; at
// process exit no destructor of it runs (see CExplicitLifetime).
CExplicitLifetime<CModuleRuntime> runtime;
static_assert(std::is_trivially_destructible_v<CExplicitLifetime<CModuleRuntime>>);

// The comctl32 version 6 manifest is resource 2 of the module itself.
HANDLE CreateModuleActivationContext(HMODULE module) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH);
    // A path cut to fit returns MAX_PATH (260) itself, so 259 characters is the longest accepted.
    // Failure gives the same value as CreateActCtxW.
    if (length == 0 || length >= MAX_PATH) return INVALID_HANDLE_VALUE;
    ACTCTXW context{};
    context.cbSize = sizeof(context);
    context.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.hModule = module;
    context.lpSource = path;
    context.lpResourceName = MAKEINTRESOURCEW(2);
    return ::CreateActCtxW(&context);
}

}  // namespace

CModuleRuntime::CModuleRuntime(HMODULE own)
    : own_(own), app_(platform_.platform(), reinterpret_cast<ModuleHandle>(own)) {
    app_.runWizard = [this](WindowHandle parent) { return RunWizardFor(app_, parent); };
    app_.startProgressMonitor = [](std::unique_ptr<CProgressMonitor> monitor, bool visible) {
        return CSheafBatchPrintProgDlg::Start(std::move(monitor), visible);
    };
}

void CModuleRuntime::EnsureStarted() {
    if (started_) return;
    // Set before the work, so an export call arriving during InitInstance does not begin start-up
    // again.
    started_ = true;
    activationContext_.reset(CreateModuleActivationContext(own_));
    CActivationScope activation(activationContext_.get());
    app_.InitInstance();
}

void CModuleRuntime::Unload() {
    // Their windows would run code of the module after it has gone.
    CSheafBatchPrintProgDlg::CloseAll();
    if (started_) app_.ExitInstance();
    activationContext_.reset();
}

void CModuleRuntime::SetOwnModule(HMODULE module) { ownModule = module; }

CModuleRuntime& CModuleRuntime::Get() {
    CModuleRuntime& existing = runtime.Create(ownModule);
    existing.EnsureStarted();
    return existing;
}

void CModuleRuntime::UnloadModule() {
    // Get() creates nothing: without an earlier export call there is nothing to end.
    if (CModuleRuntime* existing = runtime.Get()) existing->Unload();
    runtime.Destroy();
}

// Get() comes first, so start-up has run before the other members read its results.
CExportGuard::CExportGuard(bool withOle)
    : runtime_(CModuleRuntime::Get()),
      resources_(runtime_.resourceHandle()),
      activation_(runtime_.activationContext()) {
    if (withOle) ole_.emplace();
}
