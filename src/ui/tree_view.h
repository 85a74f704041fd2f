// A tree view (not owned): items with texts, images, states and a value
// each, the caret, and hit tests.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>
#include <vector>

#include "ui/window_ref.h"

// Each operation fills the structure its tree-view message needs and sends it through Send, which
// answers 0 without a window. An empty wrapper therefore gives null, 0, false or an empty text
// instead of failing. The methods are const because they change the control, not the wrapper.
class CTreeView : public CWindowRef {
  public:
    using CWindowRef::CWindowRef;

    // The new item's handle, or null when the insertion failed. A null parent or TVI_ROOT makes a
    // top-level item; after is a sibling or one of TVI_FIRST, TVI_LAST and TVI_SORT.
    HTREEITEM InsertItem(HTREEITEM parent, HTREEITEM after, const std::wstring& text, int image,
                         int selectedImage, LPARAM value, bool hasChildren) const {
        TVINSERTSTRUCTW insert{};
        insert.hParent = parent;
        insert.hInsertAfter = after;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
        // The structure also serves for reading texts, hence the non-const pointer; an insertion
        // only reads the text and the control keeps its own copy.
        insert.item.pszText = const_cast<wchar_t*>(text.c_str());
        insert.item.iImage = image;
        insert.item.iSelectedImage = selectedImage;
        insert.item.lParam = value;
        // With 1 the expand button shows even before a child exists, so children can be inserted
        // as late as the first expansion.
        insert.item.cChildren = hasChildren ? 1 : 0;
        return reinterpret_cast<HTREEITEM>(
            Send(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    }
    std::wstring ItemText(HTREEITEM handle) const {
        // Room for 1023 characters and the terminating null; a longer text comes back cut.
        std::vector<wchar_t> buffer(1024, L'\0');
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = handle;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        if (!Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return {};
        return std::wstring(buffer.data());
    }
    // 0 can mean a stored 0 or no such item; ItemStateAndValue tells the two apart.
    LPARAM ItemValue(HTREEITEM handle) const {
        TVITEMW item{};
        item.mask = TVIF_PARAM;
        item.hItem = handle;
        if (!Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return 0;
        return item.lParam;
    }
    // The item's states among mask (TVIS_*).
    UINT ItemState(HTREEITEM handle, UINT mask) const {
        return static_cast<UINT>(
            Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(handle), static_cast<LPARAM>(mask)));
    }
    // Only the bits in mask change: TVIS_BOLD in both arguments makes the item bold, state 0 with
    // mask TVIS_BOLD makes it plain, and its other states stay.
    bool SetItemState(HTREEITEM handle, UINT state, UINT mask) const {
        TVITEMW item{};
        item.mask = TVIF_HANDLE | TVIF_STATE;
        item.hItem = handle;
        item.stateMask = mask;
        item.state = state;
        return Send(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != FALSE;
    }
    // The item's states and value in one call; false for no such item.
    bool ItemStateAndValue(HTREEITEM handle, UINT& state, LPARAM& value) const {
        TVITEMW item{};
        item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
        item.hItem = handle;
        // All sixteen state bits, the overlay and state image indexes among them.
        item.stateMask = 0xFFFF;
        if (!Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return false;
        // Written only on success, so the caller's variables keep their values when the item is
        // not found.
        state = item.state;
        value = item.lParam;
        return true;
    }
    // The item's child count as the control holds it (I_CHILDRENCALLBACK
    // included), or 0 for no such item.
    int ChildCount(HTREEITEM handle) const {
        TVITEMW item{};
        item.mask = TVIF_HANDLE | TVIF_CHILDREN;
        item.hItem = handle;
        if (!Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return 0;
        // The control keeps 0 for no children and 1 for one or more; I_CHILDRENCALLBACK is
        // negative, so test for it before treating the value as a yes or no.
        return item.cChildren;
    }
    // Whether the item shows an expand button whatever its children are.
    bool SetHasChildren(HTREEITEM handle, bool hasChildren) const {
        TVITEMW item{};
        item.mask = TVIF_HANDLE | TVIF_CHILDREN;
        item.hItem = handle;
        item.cChildren = hasChildren ? 1 : 0;
        return Send(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != FALSE;
    }
    // The item at point (client coordinates), with where on it the point is
    // (TVHT_*); null when none.
    HTREEITEM HitTest(POINT point, UINT* flags = nullptr) const {
        TVHITTESTINFO info{};
        info.pt = point;
        const auto item =
            reinterpret_cast<HTREEITEM>(Send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
        // Filled in even when no item was hit, so the caller can tell empty space from a point
        // outside the control.
        if (flags != nullptr) *flags = info.flags;
        return item;
    }
    // Moves the caret to the item (null: none); the control selects it alone.
    bool SelectItem(HTREEITEM handle) const {
        return Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(handle)) != FALSE;
    }
    // The one step behind all the walking methods below: relation is a TVGN_* code, and null comes
    // back where the walk ends. The root and the caret are looked up without a starting item.
    HTREEITEM Next(HTREEITEM handle, UINT relation) const {
        return reinterpret_cast<HTREEITEM>(
            Send(TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(handle)));
    }
    HTREEITEM Root() const { return Next(nullptr, TVGN_ROOT); }
    HTREEITEM FirstChild(HTREEITEM handle) const { return Next(handle, TVGN_CHILD); }
    HTREEITEM NextSibling(HTREEITEM handle) const { return Next(handle, TVGN_NEXT); }
    HTREEITEM PreviousSibling(HTREEITEM handle) const { return Next(handle, TVGN_PREVIOUS); }
    HTREEITEM Parent(HTREEITEM handle) const { return Next(handle, TVGN_PARENT); }
    HTREEITEM NextVisible(HTREEITEM handle) const { return Next(handle, TVGN_NEXTVISIBLE); }
    HTREEITEM PreviousVisible(HTREEITEM handle) const { return Next(handle, TVGN_PREVIOUSVISIBLE); }
    HTREEITEM Selection() const { return Next(nullptr, TVGN_CARET); }
    // The control sends its expanding notifications only the first time an item is expanded this
    // way, until its TVIS_EXPANDEDONCE state is cleared.
    bool Expand(HTREEITEM handle, UINT action = TVE_EXPAND) const {
        return Send(TVM_EXPAND, action, reinterpret_cast<LPARAM>(handle)) != FALSE;
    }
    // The item's whole subtree goes with it, so handles kept for any of its descendants become
    // invalid too.
    bool DeleteItem(HTREEITEM handle) const {
        return Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(handle)) != FALSE;
    }
    void DeleteAllItems() const { DeleteItem(TVI_ROOT); }
    HIMAGELIST ImageList(int kind = TVSIL_NORMAL) const {
        return reinterpret_cast<HIMAGELIST>(Send(TVM_GETIMAGELIST, static_cast<WPARAM>(kind)));
    }
    // The control does not take ownership: the caller still has to destroy the list. The list
    // replaced is not returned, so fetch it with ImageList first if it is needed.
    void SetImageList(HIMAGELIST images, int kind = TVSIL_NORMAL) const {
        Send(TVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(images));
    }
};
