// A host of the batch print module for the whole-flow tests, as a real host
// uses it: it loads SheafBatchPrint.dll from beside itself by LoadLibraryW and
// GetProcAddress only, has a main window and a message loop, and calls
// ShowBatchPrintUI from that loop on its own thread.
//
//   e2e_host.exe --record <file>   host: calls ShowBatchPrintUI when its main
//                                  window receives kShowMessage, and appends
//                                  "show <0|1>" and "callback" to <file>
//   e2e_host.exe <job file path>   started by the module's hand-off: a minimal
//                                  printing instance; appends "print <path>"
//                                  to the host's file and sets printDone in
//                                  the shared record
#include <windows.h>

#include <shellapi.h>

#include <cstddef>
#include <string>

#include "SheafBatchPrint.h"

namespace {

constexpr wchar_t kWindowClass[] = L"SheafE2EHost";
constexpr wchar_t kRecordVariable[] = L"SBP_E2E_RECORD";
// Asks the host to call ShowBatchPrintUI.
constexpr UINT kShowMessage = WM_APP + 1;
constexpr wchar_t kPrintingKey[] =
    L"Software\\AppDataLow\\Software\\Vantrel\\Plansight\\Preferences\\Printing";

using ShowFn = bool(__cdecl*)(HWND, const CommonPrintProperties*, SheafBatchPrintFinished);

ShowFn show = nullptr;

std::wstring RecordPath() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(kRecordVariable, path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

// One line, appended in one write, so the host and the printing instance can
// share the file.
void Record(const std::wstring& line) {
    const std::wstring path = RecordPath();
    if (path.empty()) return;
    HANDLE file = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::wstring text = line + L"\n";
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                            nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(),
                          bytes, nullptr, nullptr);
    DWORD written = 0;
    ::WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    ::CloseHandle(file);
}

void __cdecl Finished() { Record(L"callback"); }

// The text after the program name, exactly as the module passed it.
std::wstring Parameters() {
    const wchar_t* line = ::GetCommandLineW();
    bool quoted = false;
    for (; *line != L'\0'; ++line) {
        if (*line == L'"') quoted = !quoted;
        if (!quoted && (*line == L' ' || *line == L'\t')) break;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}

// The printing instance's part of the contract: find the record by the name
// the module published and end the monitoring.
void MarkPrintDone() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kPrintingKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    wchar_t name[128] = {};
    DWORD size = sizeof(name) - sizeof(wchar_t);
    DWORD type = 0;
    const LONG read = ::RegQueryValueExW(key, L"BatchPrint", nullptr, &type,
                                         reinterpret_cast<BYTE*>(name), &size);
    ::RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_SZ) return;
    HANDLE mapping = ::OpenFileMappingW(FILE_MAP_WRITE, FALSE, name);
    if (mapping == nullptr) return;
    if (void* view = ::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(CBatchPrintProp))) {
        static_cast<BYTE*>(view)[offsetof(CBatchPrintProp, printDone)] = 1;
        ::UnmapViewOfFile(view);
        Record(L"printDone");
    }
    ::CloseHandle(mapping);
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kShowMessage: {
            // The host's own settings: nothing chosen, the default printer.
            CommonPrintProperties settings{};
            const bool started = show(window, &settings, &Finished);
            Record(started ? L"show 1" : L"show 0");
            return 0;
        }
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

int RunHost(HINSTANCE instance, const std::wstring& recordPath) {
    ::SetEnvironmentVariableW(kRecordVariable, recordPath.c_str());

    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder.resize(folder.find_last_of(L'\\') + 1);
    HMODULE module = ::LoadLibraryW((folder + L"SheafBatchPrint.dll").c_str());
    if (module == nullptr) return 2;
    show = reinterpret_cast<ShowFn>(
        reinterpret_cast<void*>(::GetProcAddress(module, "ShowBatchPrintUI")));
    if (show == nullptr) return 3;

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &HostWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    windowClass.lpszClassName = kWindowClass;
    if (::RegisterClassW(&windowClass) == 0) return 4;
    HWND window = ::CreateWindowExW(0, kWindowClass, L"Sheaf Viewer", WS_OVERLAPPEDWINDOW, 0, 0,
                                    1000, 760, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 5;
    ::ShowWindow(window, SW_SHOW);
    Record(L"ready");

    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    // The module stays loaded until the process ends, as in a real host.
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    const bool host =
        arguments != nullptr && count == 3 && std::wstring(arguments[1]) == L"--record";
    const std::wstring recordPath = host ? arguments[2] : L"";
    ::LocalFree(arguments);
    if (host) return RunHost(instance, recordPath);

    Record(L"print " + Parameters());
    MarkPrintDone();
    return 0;
}
