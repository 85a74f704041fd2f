// A report list view (not owned): columns, rows of texts, the selection.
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
    void SetSelected(int index, bool selected) const {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED;
        item.state = selected ? LVIS_SELECTED : 0;
        Send(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
    void SetImageList(HIMAGELIST images, int kind = LVSIL_SMALL) const {
        Send(LVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(images));
    }
};
