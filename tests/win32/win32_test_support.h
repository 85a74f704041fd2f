// Helpers shared by the win32 tests: the folders they work in, text for
// failure messages, bounded waits for a condition, what a window is and
// shows, and a driver that answers message boxes from a second thread.
#pragma once

#include <windows.h>

#include <psapi.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <thread>

namespace win32test {

// The folder of the running executable, with a trailing backslash.
inline std::wstring ExecutableFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text(path, length);
    return text.substr(0, text.find_last_of(L'\\') + 1);
}

// The user's temporary folder, with a trailing backslash.
inline std::wstring TempFolder() {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    return temp;
}

// A typed export of a loaded module (null when missing).
template <typename Function>
Function ProcAddress(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// Files of the given name mapped into this process (resource modules are
// mapped as data files, so they do not show up as loaded modules).
inline std::set<std::wstring> MappedFilesNamed(const std::wstring& fileName) {
    std::set<std::wstring> found;
    MEMORY_BASIC_INFORMATION info{};
    for (auto* address = static_cast<unsigned char*>(nullptr);
         ::VirtualQuery(address, &info, sizeof(info)) == sizeof(info) && info.RegionSize != 0;
         address = static_cast<unsigned char*>(info.BaseAddress) + info.RegionSize) {
        if (info.State != MEM_COMMIT || (info.Type != MEM_MAPPED && info.Type != MEM_IMAGE))
            continue;
        wchar_t name[MAX_PATH] = {};
        if (::GetMappedFileNameW(::GetCurrentProcess(), info.BaseAddress, name, MAX_PATH) > 0) {
            const std::wstring text = name;
            if (text.find(fileName) != std::wstring::npos) found.insert(text);
        }
    }
    return found;
}

// UTF-8 for failure messages and output: a name keeps every character.
inline std::string Narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int length = ::WideCharToMultiByte(
        CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(),
                          length, nullptr, nullptr);
    return utf8;
}

// The text of UTF-8 bytes (the machine's tools and our own records write
// UTF-8).
inline std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                          length);
    return text;
}

// Polls done until it holds or wait is over; asks once more at the end, so
// that a condition met while the last pause ran still counts.
template <typename Done>
bool WaitUntil(Done done, std::chrono::milliseconds wait = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// The window's class name (class names have up to 256 characters).
inline std::wstring ClassOf(HWND window) {
    wchar_t name[257] = {};
    ::GetClassNameW(window, name, 257);
    return name;
}

// The window's text, up to 2047 characters.
inline std::wstring WindowText(HWND window) {
    wchar_t buffer[2048] = {};
    const int length = ::GetWindowTextW(window, buffer, 2048);
    return std::wstring(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

// The process a window belongs to.
inline DWORD ProcessOf(HWND window) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    return processId;
}

struct TopLevelSearch {
    const std::function<bool(HWND)>* test;
    HWND found;
};
inline BOOL CALLBACK VisitTopLevel(HWND window, LPARAM search) {
    auto* s = reinterpret_cast<TopLevelSearch*>(search);
    if (!(*s->test)(window)) return TRUE;
    s->found = window;
    return FALSE;
}

// The first top-level window, of any process, that passes test; null when
// none does.
inline HWND FindTopLevel(const std::function<bool(HWND)>& test) {
    TopLevelSearch search{&test, nullptr};
    ::EnumWindows(&VisitTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Clears *clean (a bool) when a visible child has something left to paint.
inline BOOL CALLBACK ClearWhenLeftToPaint(HWND child, LPARAM clean) {
    if (::IsWindowVisible(child) && ::GetUpdateRect(child, nullptr, FALSE))
        *reinterpret_cast<bool*>(clean) = false;
    return TRUE;
}

// Waits (bounded) until window, of any thread or process, shows what it
// has to paint: no part of it or of its children is left to paint, and its
// thread is back in its message loop, so that a paint it had begun is over.
// For screenshots and pixels read from the screen.
inline bool WaitUntilPainted(HWND window,
                             std::chrono::milliseconds wait = std::chrono::seconds(20)) {
    const auto settled = [window] {
        if (!::IsWindow(window)) return false;
        bool clean = ::GetUpdateRect(window, nullptr, FALSE) == FALSE;
        ::EnumChildWindows(window, ClearWhenLeftToPaint, reinterpret_cast<LPARAM>(&clean));
        return clean;
    };
    const auto end = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < end) {
        DWORD_PTR ignored = 0;
        if (settled() &&
            ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored) != 0 &&
            settled())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Waits for a top-level dialog (a message box) with the given title, reads
// its text, then presses the given button. Everything is bounded in time.
class MessageBoxAnswerer {
  public:
    MessageBoxAnswerer(std::wstring title, int button,
                       std::chrono::milliseconds wait = std::chrono::seconds(20))
        : title_(std::move(title)), button_(button) {
        thread_ = std::thread([this, wait] { Run(wait); });
    }
    ~MessageBoxAnswerer() { Join(); }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    bool answered() const { return answered_; }
    const std::wstring& text() const { return text_; }

  private:
    void Run(std::chrono::milliseconds wait) {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < end) {
            HWND box = ::FindWindowW(L"#32770", title_.c_str());
            if (box != nullptr && ::IsWindowVisible(box)) {
                text_ = WindowText(::GetDlgItem(box, 0xFFFF));
                ::PostMessageW(::GetDlgItem(box, button_), BM_CLICK, 0, 0);
                answered_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::wstring title_;
    int button_;
    std::wstring text_;
    std::atomic<bool> answered_{false};
    std::thread thread_;
};

}  // namespace win32test
