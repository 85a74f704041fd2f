// The in-process server's exports. DllRegisterServer registers the control
// for the current user; DllInstall with the command line "machine" registers
// it machine-wide as well (regsvr32 /n /i:machine), for systems whose class
// lookup reads machine-wide classes only.
#include <windows.h>
// After windows.h, which it needs.
#include <objbase.h>
#include <olectl.h>

#include <string>

#include "SheafViewerControl.h"
#include "viewer_control/class_factory.h"
#include "viewer_control/registration.h"
#include "viewer_control/server_lock.h"
#include "viewer_control/viewer_control.h"

namespace {

HINSTANCE serverModule = nullptr;

std::wstring ServerPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(serverModule, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        serverModule = module;
        ::DisableThreadLibraryCalls(module);
    }
    // The window class is registered on first activation. Unloaded before the
    // process ends, the DLL takes it away, so a later load at another address
    // registers it afresh.
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr)
        CMeridanViewerControl::UnregisterWindowClass(module);
    return TRUE;
}

HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_MeridanViewer)) return CLASS_E_CLASSNOTAVAILABLE;
    IClassFactory* factory = NewViewerClassFactory();
    if (factory == nullptr) return E_OUTOFMEMORY;
    const HRESULT hr = factory->QueryInterface(riid, object);
    factory->Release();
    return hr;
}

HRESULT WINAPI DllCanUnloadNow() { return ServerLock::InUse() ? S_FALSE : S_OK; }

HRESULT WINAPI DllRegisterServer() {
    const std::wstring path = ServerPath();
    if (path.empty()) return SELFREG_E_CLASS;
    return RegisterViewerClass(HKEY_CURRENT_USER, path);
}

HRESULT WINAPI DllUnregisterServer() { return UnregisterViewerClass(HKEY_CURRENT_USER); }

HRESULT WINAPI DllInstall(BOOL install, LPCWSTR commandLine) {
    HKEY root = RegistrationRootFor(commandLine);
    if (root == nullptr) return E_INVALIDARG;
    if (!install) return UnregisterViewerClass(root);
    const std::wstring path = ServerPath();
    if (path.empty()) return SELFREG_E_CLASS;
    return RegisterViewerClass(root, path);
}

}  // extern "C"
