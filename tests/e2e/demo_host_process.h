// The demo host (SheafViewerDemo.exe) started with no command tail, as the
// viewer, for one test: its main window with the viewer control in it, its
// commands and its status bar; ended with the test (only this process, by
// its handle).
#pragma once

#include <windows.h>

#include <chrono>
#include <cwchar>
#include <string>

#include "demo_host/demo_host_ids.h"
#include "host_process.h"
#include "win32/win32_test_support.h"

namespace e2e {

class DemoHost {
  public:
    // Waits (bounded) until the main window is visible with its control.
    DemoHost() {
        std::wstring command = L"\"" + win32test::ExecutableFolder() + L"SheafViewerDemo.exe\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        started_ = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                    nullptr, &startup, &process_) != FALSE;
        if (!started_) return;
        ready_ = WaitUntil([&] {
            window_ = FindWindowOfProcess();
            return window_ != nullptr && ::IsWindowVisible(window_) &&
                   ::GetDlgItem(window_, kViewerControlChildId) != nullptr;
        });
    }
    ~DemoHost() {
        if (started_) CloseProcess(window_, process_);
    }
    DemoHost(const DemoHost&) = delete;
    DemoHost& operator=(const DemoHost&) = delete;

    bool started() const { return started_; }
    // Null when the window did not come up visibly with its control.
    HWND window() const { return ready_ ? window_ : nullptr; }
    DWORD processId() const { return process_.dwProcessId; }
    HWND control() const { return ::GetDlgItem(window(), kViewerControlChildId); }
    // Asked of the status bar itself: it keeps its text apart from the
    // window title that GetWindowText reads across processes.
    std::wstring Status() const {
        wchar_t text[512] = {};
        DWORD_PTR length = 0;
        if (!::SendMessageTimeoutW(::GetDlgItem(window_, kStatusBarChildId), WM_GETTEXT, 512,
                                   reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &length))
            return L"(no answer)";
        return std::wstring(text, wcsnlen(text, 512));
    }
    std::wstring Title() const { return win32test::WindowText(window_); }
    void Command(int command) const { ::PostMessageW(window_, WM_COMMAND, command, 0); }
    bool WaitForStatus(const std::wstring& text) const {
        return WaitUntil([&] { return Status() == text; });
    }
    bool WaitForStatusStart(const std::wstring& text) const {
        return WaitUntil([&] { return Status().rfind(text, 0) == 0; }, std::chrono::seconds(60));
    }

  private:
    HWND FindWindowOfProcess() const {
        HWND w = nullptr;
        while ((w = ::FindWindowExW(nullptr, w, kViewerWindowClass, nullptr)) != nullptr) {
            DWORD pid = 0;
            ::GetWindowThreadProcessId(w, &pid);
            if (pid == process_.dwProcessId) return w;
        }
        return nullptr;
    }

    PROCESS_INFORMATION process_{};
    bool started_ = false;
    bool ready_ = false;
    HWND window_ = nullptr;  // also when not ready, to be closed
};

}  // namespace e2e
