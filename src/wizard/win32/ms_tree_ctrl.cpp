/*
 * Carries messages between a tree control's window and the selection rules. WindowProc finds its
 * object through the window's user data, and HandleMessage turns mouse and key messages into calls
 * on the rules; its optional result decides whether the control's own procedure runs too. The
 * rules act back on the control through the item, caret and key methods and report through
 * NotifyParent, while the parent returns notifications through OnReflectedNotify. These paths
 * share view_ and controlProc_, which SubclassDlgItem must fill before there is a control to work
 * on.
 */
#include "wizard/win32/ms_tree_ctrl.h"

#include <windowsx.h>

namespace {

HTREEITEM Handle(TreeItem item) { return reinterpret_cast<HTREEITEM>(item); }
TreeItem Item(HTREEITEM handle) { return reinterpret_cast<TreeItem>(handle); }

MouseKeys KeysOf(WPARAM wParam) {
    return MouseKeys{(wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0};
}

// The macros keep the sign: during a drag the pointer can be left of or above the window, where a
// low word of 0xFFFF means x = -1.
TreePoint PointOf(LPARAM lParam) { return TreePoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// No item gives a zeroed record whose mask names no valid field. Otherwise the mask covers handle,
// state and data but not the label, so a receiver must not read the text.
TVITEMW ItemRecord(const TreeItemInfo& info) {
    TVITEMW item{};
    if (info.item == kNoTreeItem) return item;
    item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    item.hItem = Handle(info.item);
    item.state = info.state;
    item.stateMask = 0xFFFF;
    item.lParam = static_cast<LPARAM>(info.data);
    return item;
}

}  // namespace

// WindowProc would follow the pointer kept in the window's user data after this object is gone, so
// it has to be cleared here.
CMSTreeCtrl::~CMSTreeCtrl() { UnsubclassWindow(); }

bool CMSTreeCtrl::SubclassDlgItem(HWND dialog, int id) {
    // An earlier control is released first, even when the new one then turns out to be
    // unavailable.
    UnsubclassWindow();
    HWND control = ::GetDlgItem(dialog, id);
    if (control == nullptr) return false;
    // The value slot is the application's; another owner keeps the control.
    if (::GetWindowLongPtrW(control, GWLP_USERDATA) != 0) return false;
    ::SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The object pointer is stored before the procedure is swapped, so the first message to reach
    // WindowProc finds its owner.
    const LONG_PTR previous =
        ::SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
    if (previous == 0) {
        ::SetWindowLongPtrW(control, GWLP_USERDATA, 0);
        return false;
    }
    // The members are filled only after the swap succeeded, so a false return leaves the object
    // without a control.
    controlProc_ = reinterpret_cast<WNDPROC>(previous);
    view_ = CTreeView(control);
    return true;
}

void CMSTreeCtrl::UnsubclassWindow() {
    // WM_NCDESTROY has already emptied view_ when the window goes first, so a later call does not
    // touch the dead window.
    if (view_) Detach(view_.get());
    view_ = CTreeView();
}

void CMSTreeCtrl::Detach(HWND window) {
    // Put back only a procedure nobody replaced after ours; otherwise ours
    // stays in the chain and, without an owner, hands everything on to the
    // control's class procedure.
    if (::GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&WindowProc))
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(controlProc_));
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

LRESULT CALLBACK CMSTreeCtrl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* tree = reinterpret_cast<CMSTreeCtrl*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (tree == nullptr) {
        const auto classProc = reinterpret_cast<WNDPROC>(::GetClassLongPtrW(window, GCLP_WNDPROC));
        return ::CallWindowProcW(classProc, window, message, wParam, lParam);
    }
    // Copied before the rules run: they can notify the parent, which may run other code, and the
    // last line then needs nothing from the object.
    const WNDPROC controlProc = tree->controlProc_;
    // This is the last message a window gets. The link is cut first, then the control receives the
    // message through the saved procedure to free its own data.
    if (message == WM_NCDESTROY) {
        tree->Detach(window);
        tree->view_ = CTreeView();
        return ::CallWindowProcW(controlProc, window, message, wParam, lParam);
    }
    std::optional<LRESULT> result;
    try {
        result = tree->HandleMessage(message, wParam, lParam);
    } catch (...) {
        // No exception crosses a window procedure; the control carries on
        // with its own handling.
        result.reset();
    }
    // An empty result passes the message on, while a result of 0 is still an answer and ends the
    // message here.
    return result ? *result : ::CallWindowProcW(controlProc, window, message, wParam, lParam);
}

TreeHit CMSTreeCtrl::HitTest(LPARAM lParam) {
    UINT flags = 0;
    HTREEITEM item = view_.HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &flags);
    // The control also names an item for a point on its expand button, its indent or the space to
    // the right of its label. The second value is true only on the icon, label or state icon.
    return TreeHit{Item(item), item != nullptr && (flags & TVHT_ONITEM) != 0};
}

std::optional<LRESULT> CMSTreeCtrl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
            // True from the rules lets the control handle the press as well; false swallows it.
            if (rules_.OnLButtonDown(HitTest(lParam), KeysOf(wParam), PointOf(lParam)))
                return std::nullopt;
            return 0;
        case WM_LBUTTONUP:
            rules_.OnLButtonUp(KeysOf(wParam), PointOf(lParam));
            return std::nullopt;
        case WM_MOUSEMOVE:
            rules_.OnMouseMove(PointOf(lParam));
            return std::nullopt;
        case WM_RBUTTONDOWN:
            rules_.OnRButtonDown(HitTest(lParam));
            return std::nullopt;
        case WM_KEYDOWN: {
            const auto key = static_cast<std::uint16_t>(wParam);
            // Only these four keys belong to the rules. Other keys, such as Left and Right, go
            // straight to the control.
            if (key != CMultiSelectTree::kKeyUp && key != CMultiSelectTree::kKeyDown &&
                key != CMultiSelectTree::kKeyPageUp && key != CMultiSelectTree::kKeyPageDown)
                return std::nullopt;
            // Stored before the rules run, because they may call DefaultKeyDown, which replays the
            // key with these flags.
            keyFlags_ = lParam;
            // A negative value has the high bit set, which means that Shift is held down.
            rules_.OnKeyDown(key, ::GetKeyState(VK_SHIFT) < 0);
            return 0;
        }
        default:
            return std::nullopt;
    }
}

bool CMSTreeCtrl::OnReflectedNotify(const NMHDR& header) {
    switch (header.code) {
        case TVN_SELCHANGEDW:
        case TVN_SELCHANGEDA:
            return rules_.OnSelChanged();
        case TVN_ITEMEXPANDINGW:
        case TVN_ITEMEXPANDINGA: {
            // One cast serves both codes: the ANSI and wide records differ only in the type of the
            // text pointer, which is not read here.
            const auto& tree = reinterpret_cast<const NMTREEVIEWW&>(header);
            // Tests the bit rather than equality, so a collapse combined with TVE_COLLAPSERESET
            // (0x8001) counts too.
            return rules_.OnItemExpanding(Item(tree.itemNew.hItem),
                                          (tree.action & TVE_COLLAPSE) != 0);
        }
        case NM_SETFOCUS:
        case NM_KILLFOCUS:
            return rules_.OnFocusChanged();
        default:
            return true;
    }
}

TreeItem CMSTreeCtrl::InsertItem(TreeItem parent, Place place, NewItem item) {
    return Item(view_.InsertItem(parent == kNoTreeItem ? TVI_ROOT : Handle(parent),
                                 place == Place::Sorted ? TVI_SORT : TVI_LAST, item.label,
                                 item.image, item.selectedImage, 0, item.hasChildren));
}

void CMSTreeCtrl::DeleteItem(TreeItem item) {
    // The platform's delete message takes a null item to mean all items, so none must stop here.
    if (item != kNoTreeItem) view_.DeleteItem(Handle(item));
}

std::wstring CMSTreeCtrl::Label(TreeItem item) { return view_.ItemText(Handle(item)); }

bool CMSTreeCtrl::HasChildren(TreeItem item) {
    // Any count but none (I_CHILDRENCALLBACK included) shows the button.
    return view_.ChildCount(Handle(item)) != 0;
}

void CMSTreeCtrl::SetHasChildren(TreeItem item, bool hasChildren) {
    view_.SetHasChildren(Handle(item), hasChildren);
}

TreeItem CMSTreeCtrl::Root() { return Item(view_.Root()); }
// This and the next five methods answer none for none, so a walk can chain calls such as
// NextSibling(FirstChild(item)) without a check in between.
TreeItem CMSTreeCtrl::FirstChild(TreeItem item) {
    return item == kNoTreeItem ? kNoTreeItem : Item(view_.FirstChild(Handle(item)));
}
TreeItem CMSTreeCtrl::NextSibling(TreeItem item) {
    return item == kNoTreeItem ? kNoTreeItem : Item(view_.NextSibling(Handle(item)));
}
TreeItem CMSTreeCtrl::PreviousSibling(TreeItem item) {
    return item == kNoTreeItem ? kNoTreeItem : Item(view_.PreviousSibling(Handle(item)));
}
TreeItem CMSTreeCtrl::Parent(TreeItem item) {
    return item == kNoTreeItem ? kNoTreeItem : Item(view_.Parent(Handle(item)));
}
TreeItem CMSTreeCtrl::NextVisible(TreeItem item) {
    return item == kNoTreeItem ? kNoTreeItem : Item(view_.NextVisible(Handle(item)));
}
TreeItem CMSTreeCtrl::PreviousVisible(TreeItem item) {
    return item == kNoTreeItem ? kNoTreeItem : Item(view_.PreviousVisible(Handle(item)));
}

void CMSTreeCtrl::Expand(TreeItem item) {
    if (item != kNoTreeItem) view_.Expand(Handle(item), TVE_EXPAND);
}

// The reset flag works only together with TVE_COLLAPSE. It also clears the item's expanded-once
// state, which is why its next expansion is announced again.
void CMSTreeCtrl::CollapseAndDeleteChildren(TreeItem item) {
    if (item == kNoTreeItem) return;
    // The control's own reset: a deletion message per item would cost a
    // search through all items each (quadratic: seconds for a big folder).
    view_.Expand(Handle(item), TVE_COLLAPSE | TVE_COLLAPSERESET);
}

void CMSTreeCtrl::SetRedraw(bool redraw) { view_.SetRedraw(redraw); }

// None is passed on unchecked on purpose: a null handle is how the control is told to drop its
// caret.
void CMSTreeCtrl::SetCaret(TreeItem item) { view_.SelectItem(Handle(item)); }

TreeItem CMSTreeCtrl::Caret() { return Item(view_.Selection()); }

bool CMSTreeCtrl::IsSelected(TreeItem item) {
    if (item == kNoTreeItem) return false;
    return (view_.ItemState(Handle(item), TVIS_SELECTED) & TVIS_SELECTED) != 0;
}

void CMSTreeCtrl::SetSelected(TreeItem item, bool selected) {
    if (item == kNoTreeItem) return;
    // The mask limits the change to the selected bit, so the expanded and other state bits stay as
    // they are.
    view_.SetItemState(Handle(item), selected ? TVIS_SELECTED : 0, TVIS_SELECTED);
}

TreeItemInfo CMSTreeCtrl::Describe(TreeItem item) {
    TreeItemInfo info;
    if (item == kNoTreeItem) return info;
    UINT state = 0;
    LPARAM value = 0;
    // The fields are filled only after a successful read, so a handle in the result means that its
    // state and data came from the control.
    if (!view_.ItemStateAndValue(Handle(item), state, value)) return info;
    info.item = item;
    info.state = state;
    info.data = static_cast<std::uintptr_t>(value);
    return info;
}

// Calls the saved procedure directly; sending the message to the window would lead back through
// WindowProc into the rules.
void CMSTreeCtrl::DefaultKeyDown(std::uint16_t key) {
    ::CallWindowProcW(controlProc_, view_.get(), WM_KEYDOWN, key, keyFlags_);
}

void CMSTreeCtrl::TakeFocus() { view_.Focus(); }

// Only marks the window for painting, with its background erased; the drawing comes with a later
// WM_PAINT.
void CMSTreeCtrl::RedrawAll() { ::InvalidateRect(view_.get(), nullptr, TRUE); }

bool CMSTreeCtrl::HasParentWindow() { return ::GetParent(view_.get()) != nullptr; }

bool CMSTreeCtrl::DragDisabled() {
    return (::GetWindowLongW(view_.get(), GWL_STYLE) & TVS_DISABLEDRAGDROP) != 0;
}

TreePoint CMSTreeCtrl::DragDistance() {
    return TreePoint{::GetSystemMetrics(SM_CXDRAG), ::GetSystemMetrics(SM_CYDRAG)};
}

// The records live on the stack, which works because SendMessageW returns only after the parent
// has handled them.
void CMSTreeCtrl::NotifyParent(const TreeNotify& notify) {
    HWND parent = ::GetParent(view_.get());
    if (parent == nullptr) return;
    const auto id = static_cast<UINT_PTR>(::GetDlgCtrlID(view_.get()));
    // A key notification has its own record type, so it is sent separately.
    if (notify.code == TreeNotification::KeyDown) {
        NMTVKEYDOWN key{};
        key.hdr = NMHDR{view_.get(), id, static_cast<UINT>(TVN_KEYDOWN)};
        key.wVKey = notify.key;
        key.flags = 0;
        ::SendMessageW(parent, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&key));
        return;
    }
    // SelChanged is the default and the two tests replace it. A parent that follows the header's
    // rule hands this code back to OnReflectedNotify.
    UINT code = TVN_SELCHANGEDW;
    if (notify.code == TreeNotification::SelChanging) code = TVN_SELCHANGINGW;
    if (notify.code == TreeNotification::BeginDrag) code = TVN_BEGINDRAGW;
    NMTREEVIEWW tree{};
    tree.hdr = NMHDR{view_.get(), id, code};
    tree.action = notify.action;
    tree.itemOld = ItemRecord(notify.oldItem);
    tree.itemNew = ItemRecord(notify.newItem);
    tree.ptDrag = POINT{notify.point.x, notify.point.y};
    ::SendMessageW(parent, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&tree));
}
