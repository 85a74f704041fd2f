// A report list view (not owned): columns, rows of texts and images, the
// selection and its mark.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>
#include <vector>

#include "ui/window_ref.h"

class CListView : public CWindowRef {
  public:
    using CWindowRef::CWindowRef;

    void SetExtendedStyle(DWORD style) const { Send(LVM_SETEXTENDEDLISTVIEWSTYLE, style, style); }
    int InsertColumn(int index, const std::wstring& heading, int width) const {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<wchar_t*>(heading.c_str());
        column.cx = width;
        column.iSubItem = index;
        return static_cast<int>(
            Send(LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)));
    }
    // The index of the new row, or -1.
    int InsertItem(int index, const std::wstring& text, int image = -1) const {
        LVITEMW item{};
        item.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0u);
        item.iItem = index;
        item.pszText = const_cast<wchar_t*>(text.c_str());
        item.iImage = image;
        return static_cast<int>(Send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    }
    bool SetItemText(int index, int column, const std::wstring& text) const {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = const_cast<wchar_t*>(text.c_str());
        return Send(LVM_SETITEMTEXTW, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(&item)) != FALSE;
    }
    std::wstring ItemText(int index, int column) const {
        std::vector<wchar_t> buffer(1024, L'\0');
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        const LRESULT length =
            Send(LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return std::wstring(buffer.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
    }
    int ItemCount() const { return static_cast<int>(Send(LVM_GETITEMCOUNT)); }
    bool DeleteItem(int index) const {
        return Send(LVM_DELETEITEM, static_cast<WPARAM>(index)) != FALSE;
    }
    void DeleteAllItems() const { Send(LVM_DELETEALLITEMS); }
    // The next selected row after start (-1: from the first), or -1.
    int NextSelected(int start = -1) const {
        return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(start), LVNI_SELECTED));
    }
    // Sets the states of mask to state (index -1: every row).
    void SetItemState(int index, UINT state, UINT mask) const {
        LVITEMW item{};
        item.stateMask = mask;
        item.state = state;
        Send(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
    UINT ItemState(int index, UINT mask) const {
        return static_cast<UINT>(Send(LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
    }
    void SetSelected(int index, bool selected) const {
        SetItemState(index, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    bool SetItemImage(int index, int image) const {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = index;
        item.iImage = image;
        return Send(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != FALSE;
    }
    int ItemImage(int index) const {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = index;
        if (!Send(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return -1;
        return item.iImage;
    }
    // The row the keyboard and Shift ranges start from, or -1.
    int SelectionMark() const { return static_cast<int>(Send(LVM_GETSELECTIONMARK)); }
    void SetSelectionMark(int index) const { Send(LVM_SETSELECTIONMARK, 0, index); }
    void EnsureVisible(int index) const {
        Send(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
    }
    // Row index alone selected, as after a click on it: every other row loses
    // its selection, and index becomes the selection mark and the focused row,
    // scrolled into view. Rows already in their state are left alone, so only
    // real changes are announced.
    void SelectOnly(int index) const {
        for (int selected = NextSelected(); selected >= 0 && selected != index;
             selected = NextSelected(selected))
            SetSelected(selected, false);
        SetSelectionMark(index);
        SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EnsureVisible(index);
    }
    int ColumnWidth(int column) const {
        return static_cast<int>(Send(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
    }
    bool SetColumnWidth(int column, int width) const {
        return Send(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0)) != FALSE;
    }
    // The width text takes in the list's font, in pixels.
    int StringWidth(const std::wstring& text) const {
        return static_cast<int>(
            Send(LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
    }
    HIMAGELIST ImageList(int kind = LVSIL_SMALL) const {
        return reinterpret_cast<HIMAGELIST>(Send(LVM_GETIMAGELIST, static_cast<WPARAM>(kind)));
    }
    void SetImageList(HIMAGELIST images, int kind = LVSIL_SMALL) const {
        Send(LVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(images));
    }
};
