// The three exports. Each takes the module's state for the length of the call
// and contains every error: a C++ exception crossing into a host built with
// another compiler would end the host process.
#include <windows.h>

#include "interface/win32/module_runtime.h"

extern "C" {

bool __cdecl ShowBatchPrintUI(HWND parent, const CommonPrintProperties* hostSettings,
                              HostCallback callback) {
    try {
        CExportGuard guard(true);
        return guard.app().ShowBatchPrintUI(reinterpret_cast<WindowHandle>(parent), hostSettings,
                                            callback);
    } catch (...) {
        return false;
    }
}

void __cdecl SetBatchPrintProp(const CBatchPrintProp* props) {
    try {
        CExportGuard guard(true);
        guard.app().SetBatchPrintProp(props);
    } catch (...) {
    }
}

void __cdecl CancelBatchPrint() {
    try {
        CExportGuard guard(false);
        guard.app().CancelBatchPrint();
    } catch (...) {
    }
}

}  // extern "C"
