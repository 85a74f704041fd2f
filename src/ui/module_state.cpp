#include "ui/module_state.h"

#include <ole2.h>

namespace {
// All exports run on the host's user-interface thread.
HINSTANCE currentResources = nullptr;
}  // namespace

HINSTANCE CurrentResourceHandle() { return currentResources; }

CResourceHandleScope::CResourceHandleScope(HINSTANCE resources) : previous_(currentResources) {
    currentResources = resources;
}

CResourceHandleScope::~CResourceHandleScope() { currentResources = previous_; }

CActivationScope::CActivationScope(HANDLE context) {
    if (context != INVALID_HANDLE_VALUE && context != nullptr)
        active_ = ::ActivateActCtx(context, &cookie_) != FALSE;
}

CActivationScope::~CActivationScope() {
    if (active_) ::DeactivateActCtx(0, cookie_);
}

COleScope::COleScope() {
    const HRESULT hr = ::OleInitialize(nullptr);
    // S_FALSE: already initialised by the caller; it still has to be balanced.
    initialized_ = SUCCEEDED(hr);
    available_ = initialized_;
}

COleScope::~COleScope() {
    if (initialized_) ::OleUninitialize();
}
