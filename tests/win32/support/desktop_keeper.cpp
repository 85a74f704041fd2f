// Keeps a window on Wine's desktop for the length of a test run. Wine ends
// its desktop process soon after the last window goes away and starts it
// again for the next window, which costs seconds in every test that opens a
// window or an apartment. scripts/with-test-env starts this program first and
// stops it at the end.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"SbpDesktopKeeper";
    if (!::RegisterClassW(&windowClass)) return 1;
    // Never shown: it only has to exist on the desktop.
    HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1,
                                    nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
    return 0;
}
