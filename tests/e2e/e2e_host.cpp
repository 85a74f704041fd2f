// A host of the batch print module for the whole-flow tests, as a real host
// uses it: it loads SheafBatchPrint.dll from beside itself by LoadLibraryW and
// GetProcAddress only, has a main window and a message loop, and calls
// ShowBatchPrintUI from that loop on its own thread.
//
//   e2e_host.exe --record <file>   host: calls ShowBatchPrintUI when its main
//                                  window receives kShowMessage, and appends
//                                  "show <0|1>" and "callback" to <file>;
//                                  kCancelMessage makes it call
//                                  CancelBatchPrint ("cancel")
//   e2e_host.exe <job file path>   started by the module's hand-off: the
//                                  printing instance, played as the variable
//                                  SBP_E2E_PRINT says (see PlayPrintingInstance);
//                                  appends "print <path>", "pid <n>" and what
//                                  it did to the host's file
#include <windows.h>

#include <shellapi.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SheafBatchPrint.h"

namespace {

constexpr wchar_t kWindowClass[] = L"SheafE2EHost";
constexpr wchar_t kRecordVariable[] = L"SBP_E2E_RECORD";
// Asks the host to call ShowBatchPrintUI.
constexpr UINT kShowMessage = WM_APP + 1;
// Asks the host to call CancelBatchPrint.
constexpr UINT kCancelMessage = WM_APP + 2;
constexpr wchar_t kPrintVariable[] = L"SBP_E2E_PRINT";
constexpr wchar_t kPrintingKey[] =
    L"Software\\AppDataLow\\Software\\Vantrel\\Plansight\\Preferences\\Printing";

using ShowFn = bool(__cdecl*)(HWND, const CommonPrintProperties*, SheafBatchPrintFinished);
using CancelFn = void(__cdecl*)();

ShowFn show = nullptr;
CancelFn cancel = nullptr;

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

std::wstring Variable(const wchar_t* name) {
    wchar_t value[256] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, value, 256);
    return length > 0 && length < 256 ? std::wstring(value, length) : std::wstring();
}

// The printing instance's part of the contract: the record found by the name
// the module published. Null when it cannot be opened.
BYTE* OpenRecord(HANDLE& mapping) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kPrintingKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return nullptr;
    wchar_t name[128] = {};
    DWORD size = sizeof(name) - sizeof(wchar_t);
    DWORD type = 0;
    const LONG read = ::RegQueryValueExW(key, L"BatchPrint", nullptr, &type,
                                         reinterpret_cast<BYTE*>(name), &size);
    ::RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_SZ) return nullptr;
    mapping = ::OpenFileMappingW(FILE_MAP_WRITE, FALSE, name);
    if (mapping == nullptr) return nullptr;
    void* view = ::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(CBatchPrintProp));
    if (view == nullptr) ::CloseHandle(mapping);
    return static_cast<BYTE*>(view);
}

void WriteCount(BYTE* record, INT32 count) {
    ::InterlockedExchange(
        reinterpret_cast<volatile LONG*>(record + offsetof(CBatchPrintProp, progressCount)), count);
}
bool DoneByte(BYTE* record) {
    return *reinterpret_cast<volatile BYTE*>(record + offsetof(CBatchPrintProp, printDone)) == 1;
}

// Writes the job's log, as the real instance does at its end.
void WriteLog(const std::wstring& jobPath, const char* text) {
    const std::wstring log = jobPath.substr(0, jobPath.size() - 4) + L".log";
    HANDLE file = ::CreateFileW(log.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(file, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
    ::CloseHandle(file);
}

// Plays the printing instance as SBP_E2E_PRINT says:
//   (unset)        sets printDone at once ("printDone")
//   steps:N:MS     raises progressCount to N, one step every MS ms ("progress k")
//   fail           sets printFailed, then printDone ("failed")
//   log            writes the job's log beside the job file, then printDone
//   wait           writes progress 1, then waits for printDone ("stopped")
//   ignore         writes progress 1, then runs on whatever happens
//   stoplog        writes progress 1, waits for printDone, then takes four
//                  seconds to write its log ("log written"), as the real one
//                  ends its wait for the spooler and writes log and re-run job
//   nothing        a job without documents: after a second looks whether the
//                  job file is still there ("job present" or "job gone"),
//                  writes its log ("log written"), then printDone
// A last step or stop is followed by the exit of the process.
int PlayPrintingInstance(const std::wstring& jobPath) {
    Record(L"print " + jobPath);
    Record(L"pid " + std::to_wstring(::GetCurrentProcessId()));
    HANDLE mapping = nullptr;
    BYTE* record = OpenRecord(mapping);
    if (record == nullptr) {
        Record(L"no record");
        return 1;
    }
    const std::wstring mode = Variable(kPrintVariable);
    if (mode.rfind(L"steps:", 0) == 0) {
        const int steps = std::wcstol(mode.c_str() + 6, nullptr, 10);
        const int pause = std::wcstol(mode.c_str() + mode.find(L':', 6) + 1, nullptr, 10);
        for (int k = 1; k <= steps && !DoneByte(record); ++k) {
            ::Sleep(static_cast<DWORD>(pause));
            WriteCount(record, k);
            Record(L"progress " + std::to_wstring(k));
        }
    } else if (mode == L"fail") {
        // printFailed first: the write that ends the monitoring comes last.
        *reinterpret_cast<volatile INT32*>(record + offsetof(CBatchPrintProp, printFailed)) = 1;
        WriteCount(record, 1);
        record[offsetof(CBatchPrintProp, printDone)] = 1;
        Record(L"failed");
    } else if (mode == L"wait" || mode == L"ignore") {
        WriteCount(record, 1);
        Record(L"progress 1");
        while (mode == L"ignore" || !DoneByte(record)) ::Sleep(20);
        Record(L"stopped");
    } else if (mode == L"stoplog") {
        WriteCount(record, 1);
        Record(L"progress 1");
        while (!DoneByte(record)) ::Sleep(20);
        Record(L"stopped");
        ::Sleep(4000);
        WriteLog(jobPath, "Printing was stopped: the log of this print.\r\n");
        Record(L"log written");
    } else if (mode == L"nothing") {
        ::Sleep(1000);
        const bool present = ::GetFileAttributesW(jobPath.c_str()) != INVALID_FILE_ATTRIBUTES;
        Record(present ? L"job present" : L"job gone");
        WriteLog(jobPath, "Nothing printed: the log of this print.\r\n");
        Record(L"log written");
        record[offsetof(CBatchPrintProp, printDone)] = 1;
    } else {
        if (mode == L"log") WriteLog(jobPath, "Printed 1 document.\r\n");
        record[offsetof(CBatchPrintProp, printDone)] = 1;
        Record(L"printDone");
    }
    ::UnmapViewOfFile(record);
    ::CloseHandle(mapping);
    return 0;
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
        case kCancelMessage:
            cancel();
            Record(L"cancel");
            return 0;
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
    cancel = reinterpret_cast<CancelFn>(
        reinterpret_cast<void*>(::GetProcAddress(module, "CancelBatchPrint")));
    if (show == nullptr || cancel == nullptr) return 3;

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

    return PlayPrintingInstance(Parameters());
}
