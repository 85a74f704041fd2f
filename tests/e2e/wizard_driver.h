// Drives the wizard of another process as a user would: finds the frame,
// reads which page is shown, which buttons are visible and enabled and what
// they say, clicks them (posted, since a click may open a modal window),
// answers message boxes and types into file dialogs. Every wait is bounded.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "host_process.h"
#include "settings/resource_ids.h"
#include "win32/win32_test_support.h"

namespace e2e {

constexpr int kMessageText = 0xFFFF;
constexpr int kFileNameField = 0x47C;
constexpr int kReadOnlyBox = 0x410;  // chx1
// The frame's buttons whose visibility changes with the page.
constexpr std::array<int, 5> kPageButtons = {IDC_BACK, IDC_OPEN_JOB, IDC_EDIT_PRINT_SETTINGS,
                                             IDC_SAVE_JOB, IDC_OPEN_LOG};
constexpr std::array<int, 4> kPageTemplates = {IDD_STARTUP_PAGE, IDD_SELECTION_PAGE,
                                               IDD_PRINTER_SETTINGS_PAGE, IDD_SAVE_PRINT_PAGE};

using win32test::ClassOf;

// A message box as the user saw it.
struct Box {
    HWND window = nullptr;
    std::wstring caption;
    std::wstring text;
    std::vector<int> buttons;  // IDOK, IDCANCEL, IDYES, IDNO present
};

class WizardDriver {
  public:
    explicit WizardDriver(DWORD processId) : processId_(processId) {}

    // The visible top-level dialogs of the process that pass test.
    HWND FindTopLevel(const std::function<bool(HWND)>& test) const {
        return win32test::FindTopLevel([&](HWND w) {
            return win32test::ProcessOf(w) == processId_ && ClassOf(w) == L"#32770" &&
                   ::IsWindowVisible(w) && test(w);
        });
    }

    HWND WaitForWizard() {
        HWND frame = nullptr;
        WaitUntil([&] {
            frame = FindTopLevel([](HWND w) { return ::GetDlgItem(w, IDC_PAGE_AREA) != nullptr; });
            return frame != nullptr;
        });
        frame_ = frame;
        return frame;
    }
    HWND frame() const { return frame_; }
    bool WizardOpen() const { return frame_ != nullptr && ::IsWindow(frame_); }
    bool WaitForWizardClosed() {
        return WaitUntil([&] { return !::IsWindow(frame_); });
    }

    // The index of the page shown, -1 when none or more than one is.
    int CurrentPage() const {
        int shown = -1;
        for (std::size_t i = 0; i < kPageTemplates.size(); ++i) {
            if (::IsWindowVisible(::GetDlgItem(frame_, kPageTemplates[i]))) {
                if (shown != -1) return -1;
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }
    bool WaitForPage(int index) {
        return WaitUntil([&] { return CurrentPage() == index; });
    }
    HWND Page(int index) const { return ::GetDlgItem(frame_, kPageTemplates.at(index)); }

    bool Visible(int id) const { return ::IsWindowVisible(::GetDlgItem(frame_, id)) != FALSE; }
    bool Enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(frame_, id)) != FALSE; }
    std::wstring Text(int id) const { return win32test::WindowText(::GetDlgItem(frame_, id)); }
    bool Checked(int id) const {
        return ::SendMessageW(::GetDlgItem(frame_, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // Visibility of Back, Open, Settings, Save and the log box, in that order.
    std::array<bool, 5> ButtonRow() const {
        std::array<bool, 5> row{};
        for (std::size_t i = 0; i < kPageButtons.size(); ++i) row[i] = Visible(kPageButtons[i]);
        return row;
    }

    // Posted: the click may open a modal window.
    void Click(int id) const { ::PostMessageW(::GetDlgItem(frame_, id), BM_CLICK, 0, 0); }
    // Clicks and waits until the wizard shows page index.
    bool ClickAndWaitForPage(int id, int index) {
        Click(id);
        return WaitForPage(index);
    }

    // A message box owned by owner (the frame when null).
    HWND FindBox(HWND owner = nullptr) const {
        HWND wanted = owner != nullptr ? owner : frame_;
        return FindTopLevel([wanted](HWND w) {
            return ::GetWindow(w, GW_OWNER) == wanted && ::GetDlgItem(w, kMessageText) != nullptr;
        });
    }
    // Waits for a message box owned by owner and reads it.
    Box WaitForBox(HWND owner = nullptr) {
        Box box;
        WaitUntil([&] { return (box.window = FindBox(owner)) != nullptr; });
        if (box.window == nullptr) return box;
        // Its text is set before it shows; give it a moment to paint for
        // screenshots.
        box.caption = win32test::WindowText(box.window);
        box.text = win32test::WindowText(::GetDlgItem(box.window, kMessageText));
        for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
            HWND button = ::GetDlgItem(box.window, id);
            if (button != nullptr && ::IsWindowVisible(button)) box.buttons.push_back(id);
        }
        return box;
    }
    // No message box shows within wait.
    bool NoBoxWithin(std::chrono::milliseconds wait, HWND owner = nullptr) const {
        return !WaitUntil([&] { return FindBox(owner) != nullptr; }, wait);
    }
    bool Answer(const Box& box, int button) const {
        if (box.window == nullptr) return false;
        ::PostMessageW(::GetDlgItem(box.window, button), BM_CLICK, 0, 0);
        return WaitUntil([&] { return !::IsWindow(box.window); });
    }

    // The open or save dialog owned by the frame.
    HWND WaitForFileDialog() {
        HWND dialog = nullptr;
        WaitUntil([&] {
            dialog = FindTopLevel([this](HWND w) {
                return ::GetWindow(w, GW_OWNER) == frame_ &&
                       ::GetDlgItem(w, kFileNameField) != nullptr;
            });
            return dialog != nullptr;
        });
        return dialog;
    }
    // Types path into the dialog's file name field and presses its OK
    // button; with readOnly, the open dialog's read-only box is checked first.
    void TypeAndConfirm(HWND dialog, const std::wstring& path, bool readOnly = false) {
        if (dialog == nullptr) return;
        if (!WaitUntil([&] { return ::IsWindowEnabled(dialog) != FALSE; })) return;
        HWND field = ::GetDlgItem(dialog, kFileNameField);
        HWND edit = ClassOf(field) == L"ComboBoxEx32"
                        ? reinterpret_cast<HWND>(::SendMessageW(field, CBEM_GETEDITCONTROL, 0, 0))
                        : field;
        ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        for (wchar_t c : path) ::SendMessageW(edit, WM_CHAR, c, 0);
        if (readOnly)
            ::SendMessageW(::GetDlgItem(dialog, kReadOnlyBox), BM_SETCHECK, BST_CHECKED, 0);
        ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    }
    // Types path into the dialog's file name field and confirms it.
    bool ChooseFile(HWND dialog, const std::wstring& path, bool readOnly = false) {
        if (dialog == nullptr) return false;
        TypeAndConfirm(dialog, path, readOnly);
        return WaitUntil([&] { return !::IsWindow(dialog); });
    }
    // Opens a job file through the frame's Open button and the open dialog.
    bool OpenJob(const std::wstring& path, bool readOnly = false) {
        Click(IDC_OPEN_JOB);
        return ChooseFile(WaitForFileDialog(), path, readOnly);
    }

    // Ends whatever is left open: file dialogs are cancelled, questions
    // answered so that nothing is saved and the wizard closes.
    void CloseEverything() {
        for (int attempt = 0; attempt < 20 && WizardOpen(); ++attempt) {
            HWND over = FindTopLevel([this](HWND w) { return ::GetWindow(w, GW_OWNER) == frame_; });
            if (over == nullptr) {
                Click(IDCANCEL);
                WaitUntil([&] { return FindBox() != nullptr || !WizardOpen(); }, 3s);
                continue;
            }
            int button = IDOK;
            if (::GetDlgItem(over, kFileNameField) != nullptr)
                button = IDCANCEL;
            else if (::GetDlgItem(over, IDNO) != nullptr)
                button = IDNO;
            else if (::GetDlgItem(over, IDOK) == nullptr)
                button = IDCANCEL;
            ::PostMessageW(::GetDlgItem(over, button), BM_CLICK, 0, 0);
            WaitUntil([&] { return !::IsWindow(over); }, 3s);
        }
    }

  private:
    DWORD processId_;
    HWND frame_ = nullptr;
};

}  // namespace e2e
