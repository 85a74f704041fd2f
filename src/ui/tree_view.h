// A tree view (not owned): items with texts, images and a value each.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>
#include <vector>

#include "ui/window_ref.h"

class CTreeView : public CWindowRef {
  public:
    using CWindowRef::CWindowRef;

    HTREEITEM InsertItem(HTREEITEM parent, HTREEITEM after, const std::wstring& text, int image,
                         int selectedImage, LPARAM value, bool hasChildren) const {
        TVINSERTSTRUCTW insert{};
        insert.hParent = parent;
        insert.hInsertAfter = after;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
        insert.item.pszText = const_cast<wchar_t*>(text.c_str());
        insert.item.iImage = image;
        insert.item.iSelectedImage = selectedImage;
        insert.item.lParam = value;
        insert.item.cChildren = hasChildren ? 1 : 0;
        return reinterpret_cast<HTREEITEM>(
            Send(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    }
    std::wstring ItemText(HTREEITEM handle) const {
        std::vector<wchar_t> buffer(1024, L'\0');
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = handle;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        if (!Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return {};
        return std::wstring(buffer.data());
    }
    LPARAM ItemValue(HTREEITEM handle) const {
        TVITEMW item{};
        item.mask = TVIF_PARAM;
        item.hItem = handle;
        if (!Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return 0;
        return item.lParam;
    }
    HTREEITEM Next(HTREEITEM handle, UINT relation) const {
        return reinterpret_cast<HTREEITEM>(
            Send(TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(handle)));
    }
    HTREEITEM Root() const { return Next(nullptr, TVGN_ROOT); }
    HTREEITEM FirstChild(HTREEITEM handle) const { return Next(handle, TVGN_CHILD); }
    HTREEITEM NextSibling(HTREEITEM handle) const { return Next(handle, TVGN_NEXT); }
    HTREEITEM Selection() const { return Next(nullptr, TVGN_CARET); }
    bool Expand(HTREEITEM handle, UINT action = TVE_EXPAND) const {
        return Send(TVM_EXPAND, action, reinterpret_cast<LPARAM>(handle)) != FALSE;
    }
    bool DeleteItem(HTREEITEM handle) const {
        return Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(handle)) != FALSE;
    }
    void DeleteAllItems() const { DeleteItem(TVI_ROOT); }
    void SetImageList(HIMAGELIST images, int kind = TVSIL_NORMAL) const {
        Send(TVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(images));
    }
};
