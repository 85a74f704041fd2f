// Drives the file selection page of the wizard in another process: finds
// tree nodes by their labels (expanding on the way), clicks them as a user
// does (posted mouse messages, modifier keys in wParam), presses the page's
// buttons and reads the job list. Messages whose records hold pointers carry
// them into a block of the other process's memory.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "wizard_driver.h"

namespace e2e {

// A block of memory in another process, freed with the object.
class RemoteBlock {
  public:
    static constexpr std::size_t kSize = 8192;
    explicit RemoteBlock(DWORD processId)
        : process_(::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                 processId)) {
        if (process_ != nullptr)
            base_ = ::VirtualAllocEx(process_, nullptr, kSize, MEM_COMMIT | MEM_RESERVE,
                                     PAGE_READWRITE);
    }
    ~RemoteBlock() {
        if (base_ != nullptr) ::VirtualFreeEx(process_, base_, 0, MEM_RELEASE);
        if (process_ != nullptr) ::CloseHandle(process_);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;

    bool ok() const { return base_ != nullptr; }
    char* at(std::size_t offset) const { return static_cast<char*>(base_) + offset; }
    bool Write(std::size_t offset, const void* data, std::size_t size) const {
        SIZE_T done = 0;
        return ::WriteProcessMemory(process_, at(offset), data, size, &done) && done == size;
    }
    bool Read(std::size_t offset, void* data, std::size_t size) const {
        SIZE_T done = 0;
        return ::ReadProcessMemory(process_, at(offset), data, size, &done) && done == size;
    }

  private:
    HANDLE process_;
    void* base_ = nullptr;
};

class SelectionPageDriver {
  public:
    static constexpr std::size_t kTextOffset = 1024;
    static constexpr int kTextChars = 1024;
    static constexpr WPARAM kSettleMarks[2] = {97, 98};

    SelectionPageDriver(const WizardDriver& wizard, DWORD processId)
        : wizard_(wizard), block_(processId) {}

    bool ok() const { return block_.ok(); }
    HWND Page() const { return wizard_.Page(1); }
    HWND Tree() const { return ::GetDlgItem(Page(), IDC_FOLDER_TREE); }
    HWND List() const { return ::GetDlgItem(Page(), IDC_JOB_LIST); }
    bool Enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(Page(), id)) != FALSE; }

    // Tree nodes.
    HTREEITEM Root() const { return Next(nullptr, TVGN_ROOT); }
    HTREEITEM Next(HTREEITEM item, UINT relation) const {
        return reinterpret_cast<HTREEITEM>(
            ::SendMessageW(Tree(), TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
    }
    std::wstring Label(HTREEITEM item) const {
        TVITEMW record{};
        record.mask = TVIF_TEXT;
        record.hItem = item;
        record.pszText = reinterpret_cast<wchar_t*>(block_.at(kTextOffset));
        record.cchTextMax = kTextChars;
        if (!block_.Write(0, &record, sizeof record)) return {};
        if (!::SendMessageW(Tree(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(block_.at(0))))
            return {};
        return ReadText();
    }
    bool IsSelected(HTREEITEM item) const {
        return (::SendMessageW(Tree(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item),
                               TVIS_SELECTED) &
                TVIS_SELECTED) != 0;
    }
    // Expands parent (the page lists it then) and finds its child by label.
    HTREEITEM Child(HTREEITEM parent, const std::wstring& label) const {
        ::SendMessageW(Tree(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
        for (HTREEITEM at = Next(parent, TVGN_CHILD); at != nullptr; at = Next(at, TVGN_NEXT))
            if (_wcsicmp(Label(at).c_str(), label.c_str()) == 0) return at;
        return nullptr;
    }
    // The node reached from the root through labels, or null.
    HTREEITEM Find(const std::vector<std::wstring>& labels) const {
        HTREEITEM at = Root();
        for (const std::wstring& label : labels) {
            if (at == nullptr) return nullptr;
            at = Child(at, label);
        }
        return at;
    }
    bool Click(HTREEITEM item, WPARAM keys = 0) const {
        ::SendMessageW(Tree(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
        RECT rect{};
        std::memcpy(&rect, &item, sizeof item);
        if (!block_.Write(0, &rect, sizeof rect)) return false;
        if (!::SendMessageW(Tree(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(block_.at(0))))
            return false;
        if (!block_.Read(0, &rect, sizeof rect)) return false;
        const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        ::PostMessageW(Tree(), WM_LBUTTONDOWN, MK_LBUTTON | keys, point);
        ::PostMessageW(Tree(), WM_LBUTTONUP, keys, point);
        return Settle();
    }

    // The page's buttons, as a user clicks them; false when disabled. Returns
    // once the click is handled (or a window it opened runs its own loop).
    bool Press(int id) const {
        HWND button = ::GetDlgItem(Page(), id);
        if (!::IsWindowEnabled(button)) return false;
        ::PostMessageW(button, BM_CLICK, 0, 0);
        return Settle();
    }

    // Waits until the page's thread has handled every message posted to it
    // so far, and what those handlers posted in turn. A sent message is no
    // such mark: a thread takes sent messages before posted ones (and the
    // tree takes them inside its own mouse tracking), so a send returns
    // before the posted clicks are handled, the more often the busier the
    // machine. A posted one queues behind them: the tree's scroll time, which
    // matters only while dragging, is set to a new value and read back.
    bool Settle() const {
        for (int round = 0; round < 2; ++round) {
            const auto was = ::SendMessageW(Tree(), TVM_GETSCROLLTIME, 0, 0);
            const WPARAM mark = was == kSettleMarks[0] ? kSettleMarks[1] : kSettleMarks[0];
            if (!::PostMessageW(Tree(), TVM_SETSCROLLTIME, mark, 0)) return false;
            if (!WaitUntil([&] {
                    return ::SendMessageW(Tree(), TVM_GETSCROLLTIME, 0, 0) ==
                           static_cast<LRESULT>(mark);
                }))
                return false;
        }
        return true;
    }
    // Add, then waits until the command is over (the tree enabled again).
    bool Add(int rowsAfter) const {
        if (!Press(IDC_ADD)) return false;
        return WaitUntil([&] { return Rows() == rowsAfter && ::IsWindowEnabled(Tree()); });
    }

    // The job list.
    int Rows() const { return static_cast<int>(::SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)); }
    int SelectedRow() const {
        return static_cast<int>(
            ::SendMessageW(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    std::wstring Cell(int row, int column) const {
        LVITEMW record{};
        record.iSubItem = column;
        record.pszText = reinterpret_cast<wchar_t*>(block_.at(kTextOffset));
        record.cchTextMax = kTextChars;
        if (!block_.Write(0, &record, sizeof record)) return {};
        ::SendMessageW(List(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(block_.at(0)));
        return ReadText();
    }
    std::vector<std::wstring> Column(int column) const {
        std::vector<std::wstring> texts;
        for (int row = 0; row < Rows(); ++row) texts.push_back(Cell(row, column));
        return texts;
    }
    int ColumnWidth(int column) const {
        return static_cast<int>(::SendMessageW(List(), LVM_GETCOLUMNWIDTH, column, 0));
    }
    // The width of text in the list's font.
    int TextWidth(const std::wstring& text) const {
        if (text.size() >= kTextChars) return -1;
        if (!block_.Write(kTextOffset, text.c_str(), (text.size() + 1) * sizeof(wchar_t)))
            return -1;
        return static_cast<int>(::SendMessageW(List(), LVM_GETSTRINGWIDTHW, 0,
                                               reinterpret_cast<LPARAM>(block_.at(kTextOffset))));
    }
    // Selects row alone, as a click on it does.
    void SelectRow(int row) const {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        if (!block_.Write(0, &state, sizeof state)) return;
        ::SendMessageW(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(block_.at(0)));
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        if (!block_.Write(0, &state, sizeof state)) return;
        ::SendMessageW(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(block_.at(0)));
        ::SendMessageW(List(), LVM_SETSELECTIONMARK, 0, row);
    }

  private:
    std::wstring ReadText() const {
        std::vector<wchar_t> text(kTextChars + 1, L'\0');
        if (!block_.Read(kTextOffset, text.data(), kTextChars * sizeof(wchar_t))) return {};
        return std::wstring(text.data());
    }

    const WizardDriver& wizard_;
    RemoteBlock block_;
};

}  // namespace e2e
