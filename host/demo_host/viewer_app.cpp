#include "viewer_app.h"

#include <string>

#include "batch_print_module.h"
#include "demo_host_ids.h"
#include "executable_folder.h"
#include "ui/module_state.h"
#include "viewer_window.h"

namespace {

int Fail(const std::wstring& text) {
    ::MessageBoxW(nullptr, text.c_str(), kViewerWindowTitle, MB_OK | MB_ICONERROR);
    return 1;
}

}  // namespace

int RunViewer(HINSTANCE instance, int show) {
    // OLE for the control container, for the life of the viewer.
    const COleScope ole;
    if (!ole.Available()) return Fail(L"OLE could not be started.");

    // Loaded first and freed last: the module's progress dialog and its
    // timer may outlive the window by a moment.
    CBatchPrintModule module;
    const std::wstring folder = ExecutableFolder();
    if (folder.empty()) return Fail(L"The program's own folder could not be found.");
    if (!module.Load(folder + L"\\SheafBatchPrint.dll")) return Fail(module.Error());

    CViewerWindow window(module);
    if (!window.Create(instance, show)) return Fail(window.Error());

    // The progress dialog of a batch print lives on this thread too: keep
    // pumping until the window is gone.
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window.TranslateShortcut(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
