// A minimal host of the batch print module: a main window, the host's print
// settings in a CommonPrintProperties record, ShowBatchPrintUI, the callback
// when the print ends, and CancelBatchPrint when the window closes first.
//
// The module (SheafBatchPrint.dll, with its locale folders of resource
// modules beside it) is found on the DLL search path: beside this program or
// in a folder on PATH. The module starts the printing instance as a second
// run of the host's own program, with the job file as its command line; a
// real host prints the job then. This one only says so and ends.
#include <windows.h>

#include "SheafBatchPrint.h"

namespace {

HWND mainWindow = nullptr;
bool printRunning = false;

// Called once per print, on this thread, when the print has ended (done,
// failed, stopped) or from CancelBatchPrint.
void __cdecl PrintFinished(void) {
    printRunning = false;
    ::PostMessageW(mainWindow, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_CLOSE:
            // Closing while a print runs stops it; the callback comes first.
            if (printRunning) CancelBatchPrint();
            ::DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
    }
    return ::DefWindowProcW(window, message, w, l);
}

// The host's current print settings: the default printer, A4 portrait, one
// copy, every sheet, fitted to the paper.
CommonPrintProperties HostSettings() {
    CommonPrintProperties settings = {};
    settings.usePrinterName = 0;  // 0: the default printer
    settings.orientation = 1;     // portrait
    settings.paperSize = 9;       // A4
    settings.paperLength = 2970;  // tenths of a millimetre
    settings.paperWidth = 2100;
    settings.copies = 1;
    settings.collate = 1;
    settings.fitToPaper = 1;
    settings.printToScale = 100;
    settings.useDefaultResolution = 1;
    return settings;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show) {
    if (commandLine != nullptr && commandLine[0] != L'\0') {
        // Started by the module as the printing instance for a job file.
        ::MessageBoxW(nullptr, commandLine, L"Minimal host: a job to print", MB_OK);
        return 0;
    }

    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"MinimalSheafHost";
    if (!::RegisterClassExW(&windowClass)) return 1;
    mainWindow = ::CreateWindowExW(0, windowClass.lpszClassName, L"Minimal Sheaf host",
                                   WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 640, 480,
                                   nullptr, nullptr, instance, nullptr);
    if (mainWindow == nullptr) return 1;
    ::ShowWindow(mainWindow, show);

    // Modal: returns when the wizard closes; true when a print was started.
    const CommonPrintProperties settings = HostSettings();
    printRunning = ShowBatchPrintUI(mainWindow, &settings, PrintFinished);
    if (!printRunning) ::PostMessageW(mainWindow, WM_CLOSE, 0, 0);

    // The progress dialog lives on this thread: keep pumping messages.
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
