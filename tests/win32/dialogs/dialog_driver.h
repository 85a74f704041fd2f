// Drives the common file dialogs and message boxes of a thread from a second
// thread, as a user would, and reads the strings of the en-US resource
// module beside the test.
#pragma once

#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <commdlg.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "settings/resource_strings.h"
#include "win32/english_resource_module.h"
#include "win32/module_strings.h"
#include "win32/win32_test_support.h"

namespace dialogtest {

using namespace std::chrono_literals;

constexpr int kFileNameField = 0x47C;  // cmb13
constexpr int kFileTypeList = 0x470;   // cmb1
constexpr int kReadOnlyBox = 0x410;    // chx1
constexpr int kMessageText = 0xFFFF;
constexpr wchar_t kCaption[] = L"Batch Print Test";
constexpr auto kWait = 20s;

// Strings of the en-US resource module beside the test.
class ModuleStrings : public IResourceStrings {
  public:
    std::wstring ResourceString(unsigned id) override { return strings_.ResourceString(id); }
    bool loaded() const { return english_.loaded(); }

  private:
    win32test::EnglishResourceModule english_;
    win32test::ModuleStrings strings_{english_.handle()};
};

using win32test::ClassOf;

struct Box {
    std::wstring caption;
    std::wstring text;
    bool question = false;  // it has a Yes button
};

// Drives the dialogs of the thread that runs them, as a user would. Every
// wait is bounded; on a timeout the dialog is cancelled so the test ends.
class Driver {
  public:
    explicit Driver(DWORD uiThread) : uiThread_(uiThread) {}

    HWND WaitForFileDialog() {
        return WaitFor([this] {
            return FindWindowOf([](HWND w) { return ::GetDlgItem(w, kFileNameField) != nullptr; });
        });
    }

    // Types into the file name field once the dialog takes input again.
    void Type(HWND dialog, const std::wstring& text) {
        if (!WaitUntil([&] { return ::IsWindowEnabled(dialog) != FALSE; }))
            return Fail(dialog, "the dialog takes no input");
        HWND edit = NameEdit(dialog);
        ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        for (wchar_t c : text) ::SendMessageW(edit, WM_CHAR, c, 0);
    }

    // The edit control of the file name field.
    HWND NameEdit(HWND dialog) {
        HWND field = ::GetDlgItem(dialog, kFileNameField);
        return ClassOf(field) == L"ComboBoxEx32"
                   ? reinterpret_cast<HWND>(::SendMessageW(field, CBEM_GETEDITCONTROL, 0, 0))
                   : field;
    }

    // Posted: the click may open a modal window.
    void Press(HWND dialog, int id) { ::PostMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

    // Waits until a message box owned by dialog shows or dialog closes.
    // Returns the box (recorded in boxes) or null when the dialog closed.
    HWND WaitForBoxOrClose(HWND dialog) {
        HWND box = nullptr;
        const bool done = WaitUntil([&] {
            box = FindWindowOf([dialog](HWND w) {
                return ::GetWindow(w, GW_OWNER) == dialog &&
                       ::GetDlgItem(w, kMessageText) != nullptr;
            });
            return box != nullptr || !::IsWindow(dialog);
        });
        if (!done) {
            Fail(dialog, "neither a message box nor the end of the dialog");
            return nullptr;
        }
        if (box != nullptr) {
            boxes.push_back({win32test::WindowText(box),
                             win32test::WindowText(::GetDlgItem(box, kMessageText)),
                             ::GetDlgItem(box, IDYES) != nullptr});
        }
        return box;
    }

    // Answers a box and waits until it has gone.
    void Answer(HWND box, HWND dialog, int button) {
        ::PostMessageW(::GetDlgItem(box, button), BM_CLICK, 0, 0);
        if (!WaitUntil([&] { return !::IsWindow(box); })) Fail(dialog, "the message box stayed");
    }

    // The items of the dialog's file type list.
    std::vector<std::wstring> FileTypes(HWND dialog) {
        HWND list = ::GetDlgItem(dialog, kFileTypeList);
        std::vector<std::wstring> items;
        const LRESULT count = ::SendMessageW(list, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t text[256] = {};
            if (::SendMessageW(list, CB_GETLBTEXTLEN, i, 0) < 255)
                ::SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }

    std::wstring FolderOf(HWND dialog) {
        wchar_t folder[MAX_PATH] = {};
        ::SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
        return folder;
    }

    // Records the failure and ends the dialog: first any message box over it
    // (it blocks the dialog), then the dialog itself.
    void Fail(HWND dialog, const char* what) {
        if (failure.empty()) failure = what;
        for (int attempt = 0; attempt < 10; ++attempt) {
            HWND box =
                FindWindowOf([dialog](HWND w) { return ::GetWindow(w, GW_OWNER) == dialog; });
            if (box == nullptr) break;
            for (int button : {IDCANCEL, IDNO, IDOK}) {
                if (HWND b = ::GetDlgItem(box, button)) {
                    ::PostMessageW(b, BM_CLICK, 0, 0);
                    break;
                }
            }
            WaitUntil([&] { return !::IsWindow(box); });
        }
        if (::IsWindow(dialog)) ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }

    std::vector<Box> boxes;
    std::string failure;

  private:
    // A visible dialog window of the UI thread that passes test.
    struct Search {
        const std::function<bool(HWND)>* test;
        HWND found;
    };
    HWND FindWindowOf(const std::function<bool(HWND)>& test) {
        Search search{&test, nullptr};
        ::EnumThreadWindows(uiThread_, &Driver::Visit, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    static BOOL CALLBACK Visit(HWND w, LPARAM p) {
        auto* s = reinterpret_cast<Search*>(p);
        if (ClassOf(w) == L"#32770" && ::IsWindowVisible(w) && (*s->test)(w)) {
            s->found = w;
            return FALSE;
        }
        return TRUE;
    }
    template <typename Find>
    HWND WaitFor(Find find) {
        HWND found = nullptr;
        WaitUntil([&] { return (found = find()) != nullptr; });
        return found;
    }
    template <typename Done>
    bool WaitUntil(Done done) {
        return win32test::WaitUntil(done, kWait);
    }

    DWORD uiThread_;
};

// Runs show on this thread (it opens a file dialog) while script drives that
// dialog from another thread.
template <typename Show>
auto RunDriven(Driver& driver, Show show, const std::function<void(Driver&, HWND)>& script) {
    std::thread thread([&] {
        HWND dialog = driver.WaitForFileDialog();
        if (dialog == nullptr) {
            driver.failure = "no file dialog";
            return;
        }
        script(driver, dialog);
    });
    auto result = show();
    thread.join();
    return result;
}

}  // namespace dialogtest
