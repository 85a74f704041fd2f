// Drives the batch print wizard of another process as a user would, for the
// installer tests:
//   wizard_probe <program file name> <seconds>
// Waits for a process of that program and for its wizard frame, moves on to the file
// selection page and waits there until the viewer control's window exists
// (the page creates the control by its registered class), then cancels the
// wizard. Prints what it saw; exits 0 when the control came up, 1 when the
// wizard or the control did not, or a message box showed instead.
#include <windows.h>
// after windows.h, which it needs
#include <tlhelp32.h>

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <thread>

#include "platform/win32/unique_handles.h"
#include "settings/resource_ids.h"
#include "win32/win32_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

using win32test::ClassOf;
using win32test::WindowText;

struct Search {
    DWORD processId;
    std::function<bool(HWND)> test;
    HWND found = nullptr;
};

HWND FindTopLevel(DWORD processId, std::function<bool(HWND)> test) {
    return win32test::FindTopLevel([&](HWND w) {
        return win32test::ProcessOf(w) == processId && ::IsWindowVisible(w) && test(w);
    });
}

BOOL CALLBACK VisitChild(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    if (search->test(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindDescendant(HWND root, std::function<bool(HWND)> test) {
    Search search{0, std::move(test)};
    ::EnumChildWindows(root, VisitChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Polls until found() gives a window or the time is up.
HWND WaitFor(Clock::time_point deadline, const std::function<HWND()>& found) {
    for (;;) {
        if (HWND window = found()) return window;
        if (Clock::now() >= deadline) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The first process whose program file has the given name; 0 when none.
struct SnapshotTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { ::CloseHandle(h); }
};

DWORD ProcessOf(const wchar_t* program) {
    const UniqueHandle<HANDLE, SnapshotTraits> snapshot(
        ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return 0;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    DWORD found = 0;
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more && found == 0;
         more = ::Process32NextW(snapshot.get(), &entry))
        if (::lstrcmpiW(entry.szExeFile, program) == 0) found = entry.th32ProcessID;
    return found;
}

bool IsWizardFrame(HWND window) {
    return ClassOf(window) == L"#32770" && ::GetDlgItem(window, IDC_PAGE_AREA) != nullptr;
}

// A message box of the process: a dialog with the static text 0xFFFF.
HWND MessageBoxOf(DWORD processId) {
    return FindTopLevel(processId, [](HWND w) {
        return ClassOf(w) == L"#32770" && ::GetDlgItem(w, 0xFFFF) != nullptr;
    });
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fputs("usage: wizard_probe <program file name> <seconds>\n", stderr);
        return 2;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(std::wcstoul(argv[2], nullptr, 10));
    DWORD processId = 0;
    while ((processId = ProcessOf(argv[1])) == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (processId == 0) {
        std::wprintf(L"no process of %ls\n", argv[1]);
        return 1;
    }

    HWND frame = WaitFor(deadline, [&] { return FindTopLevel(processId, IsWizardFrame); });
    if (frame == nullptr) {
        std::puts("no wizard frame appeared");
        return 1;
    }
    std::wprintf(L"wizard: %ls\n", WindowText(frame).c_str());

    // Next, once it is enabled, leads to the file selection page.
    HWND next = ::GetDlgItem(frame, IDOK);
    if (WaitFor(deadline, [&] { return ::IsWindowEnabled(next) ? next : nullptr; }) == nullptr) {
        std::puts("Next never became enabled");
        return 1;
    }
    ::PostMessageW(next, BM_CLICK, 0, 0);

    bool controlCame = false;
    WaitFor(deadline, [&]() -> HWND {
        if (HWND box = MessageBoxOf(processId)) {
            HWND text = ::GetDlgItem(box, 0xFFFF);
            std::wprintf(L"message box: %ls\n", WindowText(text).c_str());
            return box;
        }
        if (HWND control = FindDescendant(
                frame, [](HWND w) { return ClassOf(w) == L"SheafMeridanViewerWindow"; })) {
            controlCame = true;
            return control;
        }
        return nullptr;
    });
    std::puts(controlCame ? "viewer control: created" : "viewer control: not created");

    // Cancel, and answer whatever the module asks on the way out.
    ::PostMessageW(::GetDlgItem(frame, IDCANCEL), BM_CLICK, 0, 0);
    const auto closing = Clock::now() + std::chrono::seconds(20);
    while (::IsWindow(frame) && Clock::now() < closing) {
        if (HWND box = MessageBoxOf(processId)) {
            for (int answer : {IDNO, IDOK, IDCANCEL})
                if (HWND button = ::GetDlgItem(box, answer)) {
                    ::PostMessageW(button, BM_CLICK, 0, 0);
                    break;
                }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (::IsWindow(frame)) std::puts("the wizard did not close");
    return controlCame && !::IsWindow(frame) ? 0 : 1;
}
