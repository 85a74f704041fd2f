// The test host (e2e_host.exe) as a separate process: started for one test,
// asked to call ShowBatchPrintUI, read through the lines it records, and
// ended again (only this process, by its handle).
#pragma once

#include <windows.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "win32/win32_test_support.h"

namespace e2e {

using namespace std::chrono_literals;

constexpr UINT kShowMessage = WM_APP + 1;
using win32test::WaitUntil;

// Closes a started process's main window (when it has one) and waits for the
// process; ends it when it does not go within 10 s. Then lets go of its
// handles.
inline void CloseProcess(HWND window, PROCESS_INFORMATION& process) {
    if (window != nullptr) ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

inline std::string ReadFileBytes(const std::wstring& path) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    ::CloseHandle(file);
    return bytes;
}

inline void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

class HostProcess {
  public:
    explicit HostProcess(const std::wstring& recordPath) : recordPath_(recordPath) {
        ::DeleteFileW(recordPath_.c_str());
        std::wstring command = L"\"" + win32test::ExecutableFolder() +
                               L"e2e_host.exe\" --record \"" + recordPath_ + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        started_ = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                    nullptr, &startup, &process_) != FALSE;
        if (!started_) return;
        WaitUntil([&] { return HasLine(L"ready"); });
        window_ = FindHostWindow();
    }
    ~HostProcess() { End(); }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    bool ready() const { return window_ != nullptr; }
    HWND window() const { return window_; }
    DWORD processId() const { return process_.dwProcessId; }

    // Asks the host to call ShowBatchPrintUI from its message loop.
    void Show() { ::PostMessageW(window_, kShowMessage, 0, 0); }

    std::vector<std::wstring> Lines() const {
        std::vector<std::wstring> lines;
        const std::wstring text = win32test::Wide(ReadFileBytes(recordPath_));
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find(L'\n', start);
            if (end == std::wstring::npos) break;  // a line still being written
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    bool HasLine(const std::wstring& line) const {
        for (const std::wstring& l : Lines())
            if (l == line) return true;
        return false;
    }
    // The lines that start with prefix, without it.
    std::vector<std::wstring> LinesAfter(const std::wstring& prefix) const {
        std::vector<std::wstring> found;
        for (const std::wstring& l : Lines())
            if (l.rfind(prefix, 0) == 0) found.push_back(l.substr(prefix.size()));
        return found;
    }
    // Waits for the result of the ShowBatchPrintUI call number n (from 1).
    std::wstring WaitForShowResult(std::size_t n = 1) const {
        std::vector<std::wstring> results;
        WaitUntil([&] { return (results = LinesAfter(L"show ")).size() >= n; });
        return results.size() >= n ? results[n - 1] : L"none";
    }

    // Closes the host's main window and waits for the process; ends it when
    // it does not go.
    void End() {
        if (!started_) return;
        started_ = false;
        CloseProcess(window_, process_);
    }

  private:
    HWND FindHostWindow() const {
        HWND found = nullptr;
        WaitUntil([&] {
            HWND w = nullptr;
            while ((w = ::FindWindowExW(nullptr, w, L"SheafE2EHost", nullptr)) != nullptr) {
                DWORD pid = 0;
                ::GetWindowThreadProcessId(w, &pid);
                if (pid == process_.dwProcessId) {
                    found = w;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    std::wstring recordPath_;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
    HWND window_ = nullptr;
};

}  // namespace e2e
