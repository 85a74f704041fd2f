// The batch print module's side of the shared record, packaged for the print
// settings dialog tests as a "SheafBatchPrint.dll" of its own: the
// application object over the real platform, exporting the module's
// SetBatchPrintProp, and what a test needs to open the record and write an
// entry's settings into it as the printer settings page does.
#include <windows.h>

#include "interface/batch_print_app.h"
#include "interface/win32_platform.h"

namespace {

HMODULE ownModule = nullptr;

CSheafBatchPrintApp& App() {
    static Win32Platform platform;
    static CSheafBatchPrintApp app(platform.platform(), reinterpret_cast<ModuleHandle>(ownModule));
    // What InitInstance sets for the record, without loading a resource
    // module (none lies beside this one, and its warning would wait).
    if (app.productName.empty()) {
        app.productName = L"Vantrel Plansight";
        app.sharedRecordName = app.CreateSharedRecordName();
    }
    return app;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) ownModule = module;
    return TRUE;
}

void __cdecl SetBatchPrintProp(const CBatchPrintProp* props) {
    try {
        App().SetBatchPrintProp(props);
    } catch (...) {
    }
}

bool __cdecl TestPublishRecord() {
    try {
        return App().PublishSharedRecord();
    } catch (...) {
        return false;
    }
}

bool __cdecl TestStoreSettings(const CommonPrintProperties* settings) {
    try {
        CSheafBatchPrintApp& app = App();
        return app.sharedRecord && app.sharedRecord->StoreCommon(*settings);
    } catch (...) {
        return false;
    }
}

const CBatchPrintProp* __cdecl TestRecord() {
    CSheafBatchPrintApp& app = App();
    return app.sharedRecord ? app.sharedRecord->Record() : nullptr;
}

bool __cdecl TestTakePropsReceived() {
    CSheafBatchPrintApp& app = App();
    const bool received = app.propsReceived;
    app.propsReceived = false;
    return received;
}

void __cdecl TestCloseRecord() {
    CSheafBatchPrintApp& app = App();
    if (app.sharedRecord) {
        CloseSharedRecord(*app.sharedRecord);
        app.sharedRecord.reset();
    }
}

}  // extern "C"
