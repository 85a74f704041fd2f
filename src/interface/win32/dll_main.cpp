#include <windows.h>

#include "interface/win32/module_runtime.h"

// Only bookkeeping here: start-up work runs from the first export, since
// loading libraries, COM, message boxes and activation contexts are unsafe
// under the loader lock. At an explicit unload (reserved is null) the shared
// record is closed and the data-file resource module released (an unmapping,
// no code of it runs), then the runtime is destroyed. At process exit
// (reserved is not null) nothing is freed or unmapped: the runtime has no
// static destructor, and the system reclaims everything.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            ::DisableThreadLibraryCalls(instance);
            CModuleRuntime::SetOwnModule(instance);
            break;
        case DLL_PROCESS_DETACH:
            if (reserved == nullptr) CModuleRuntime::UnloadModule();
            break;
        default:
            break;
    }
    return TRUE;
}
