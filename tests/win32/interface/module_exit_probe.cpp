// A test module built on the module's own DllMain and composition root, with
// one export in place of the three: it opens the shared record and stores
// strings into it the way the hand-off and SetBatchPrintProp do, so a test
// can see what is left in the record when the process ends or unloads it.
#include <windows.h>

#include "interface/win32/module_runtime.h"

extern "C" __declspec(dllexport) int __cdecl ProbeOpenRecordWithStrings(const wchar_t* printer) {
    try {
        CExportGuard guard(false);
        CSheafBatchPrintApp& app = guard.app();
        if (!app.PublishSharedRecord()) return 0;
        CBatchPrintProp props;
        SetString(props.common.printerName, printer);
        SetString(props.fileName, L"Tower.sheaf");
        app.SetBatchPrintProp(&props);
        return 1;
    } catch (...) {
        return 0;
    }
}
