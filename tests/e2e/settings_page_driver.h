// Drives the wizard's printer settings page in another process and the host's
// print settings dialog it opens: reads and selects the rows of the page's
// list (through a block of the wizard's memory, as list view messages carry
// pointers), opens the dialog for the selection and sets its fields as a user
// does, a choice in a combo box announced to the dialog as the box announces
// a user's choice. Every wait is bounded.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <chrono>
#include <string>
#include <vector>

#include "selection_driver.h"
#include "settings/resource_ids.h"
#include "viewer_control/print_settings_ids.h"
#include "wizard_driver.h"

namespace e2e {

constexpr wchar_t kPrintSettingsTitle[] = L"Print Settings";
constexpr int kPrinterColumn = 1;
constexpr int kCopiesColumn = 2;
constexpr int kOrientationColumn = 6;

// The host's print settings dialog, once it is open.
class PrintSettingsDialog {
  public:
    explicit PrintSettingsDialog(HWND dialog) : dialog_(dialog) {}
    HWND window() const { return dialog_; }
    HWND Item(int id) const { return ::GetDlgItem(dialog_, id); }

    // Chooses the entry of a drop-down list by its text; false when the
    // list has none such.
    bool Choose(int id, const std::wstring& text) const {
        HWND box = Item(id);
        const LRESULT index = ::SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(text.c_str()));
        if (index == CB_ERR) return false;
        ::SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(box));
        return Chosen(id) == text;
    }
    std::wstring Chosen(int id) const {
        HWND box = Item(id);
        const LRESULT index = ::SendMessageW(box, CB_GETCURSEL, 0, 0);
        if (index == CB_ERR) return {};
        const LRESULT length = ::SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        if (length == CB_ERR || length > 1024) return {};
        std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
        ::SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(text.data()));
        return text.data();
    }
    // A check box clicked when it is not as wanted.
    bool SetChecked(int id, bool on) const {
        HWND box = Item(id);
        if ((::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) != on)
            ::SendMessageW(box, BM_CLICK, 0, 0);
        return (::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) == on;
    }
    void Click(int id) const { ::SendMessageW(Item(id), BM_CLICK, 0, 0); }
    void Type(int id, const std::wstring& text) const {
        ::SendMessageW(Item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // OK, posted (a refusal opens a message box); true once the dialog is
    // gone.
    bool Confirm() const {
        ::PostMessageW(Item(IDOK), BM_CLICK, 0, 0);
        return WaitUntil([&] { return !::IsWindow(dialog_); });
    }

  private:
    HWND dialog_;
};

class SettingsPageDriver {
  public:
    SettingsPageDriver(WizardDriver& wizard, DWORD processId)
        : wizard_(wizard), block_(processId) {}

    bool ok() const { return block_.ok(); }
    HWND List() const { return ::GetDlgItem(wizard_.Page(2), IDC_JOB_LIST); }
    int Rows() const { return static_cast<int>(::SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)); }

    std::wstring Cell(int row, int column) const {
        constexpr std::size_t kText = 1024;
        constexpr int kChars = 1024;
        LVITEMW record{};
        record.iSubItem = column;
        record.pszText = reinterpret_cast<wchar_t*>(block_.at(kText));
        record.cchTextMax = kChars;
        if (!block_.Write(0, &record, sizeof record)) return {};
        const LRESULT length = ::SendMessageW(List(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                              reinterpret_cast<LPARAM>(block_.at(0)));
        if (length <= 0 || length > kChars) return {};
        std::wstring text(static_cast<std::size_t>(length), L'\0');
        if (!block_.Read(kText, text.data(), text.size() * sizeof(wchar_t))) return {};
        return text;
    }
    std::vector<std::wstring> Column(int column) const {
        std::vector<std::wstring> texts;
        for (int row = 0; row < Rows(); ++row) texts.push_back(Cell(row, column));
        return texts;
    }

    // Selects exactly these rows, as clicks with Ctrl held do.
    bool Select(const std::vector<int>& rows) const {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        if (!block_.Write(0, &state, sizeof state)) return false;
        ::SendMessageW(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(block_.at(0)));
        for (int row : rows) {
            state.state = LVIS_SELECTED | (row == rows.front() ? LVIS_FOCUSED : 0);
            if (!block_.Write(0, &state, sizeof state)) return false;
            ::SendMessageW(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                           reinterpret_cast<LPARAM>(block_.at(0)));
        }
        return Selected() == rows;
    }
    std::vector<int> Selected() const {
        std::vector<int> rows;
        for (int row = -1;;) {
            row = static_cast<int>(
                ::SendMessageW(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED));
            if (row < 0 || (!rows.empty() && row <= rows.back())) return rows;
            rows.push_back(row);
        }
    }
    std::vector<int> AllRows() const {
        std::vector<int> rows;
        for (int row = 0; row < Rows(); ++row) rows.push_back(row);
        return rows;
    }

    // The frame's settings button for the selection; the host's dialog, or
    // a null window when it did not open.
    PrintSettingsDialog OpenDialog() const {
        if (!WaitUntil([&] { return wizard_.Enabled(IDC_EDIT_PRINT_SETTINGS); }))
            return PrintSettingsDialog(nullptr);
        wizard_.Click(IDC_EDIT_PRINT_SETTINGS);
        HWND dialog = nullptr;
        WaitUntil(
            [&] {
                dialog = wizard_.FindTopLevel([](HWND w) {
                    return win32test::WindowText(w) == kPrintSettingsTitle &&
                           ::GetDlgItem(w, IDC_COPIES) != nullptr;
                });
                return dialog != nullptr;
            },
            std::chrono::seconds(20));
        return PrintSettingsDialog(dialog);
    }

  private:
    WizardDriver& wizard_;
    RemoteBlock block_;
};

}  // namespace e2e
