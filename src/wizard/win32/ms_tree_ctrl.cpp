#include "wizard/win32/ms_tree_ctrl.h"

#include <windowsx.h>

namespace {

HTREEITEM Handle(TreeItem item) { return reinterpret_cast<HTREEITEM>(item); }
TreeItem Item(HTREEITEM handle) { return reinterpret_cast<TreeItem>(handle); }

MouseKeys KeysOf(WPARAM wParam) {
    return MouseKeys{(wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0};
}

TreePoint PointOf(LPARAM lParam) { return TreePoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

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

CMSTreeCtrl::~CMSTreeCtrl() { UnsubclassWindow(); }

bool CMSTreeCtrl::SubclassDlgItem(HWND dialog, int id) {
    UnsubclassWindow();
    HWND control = ::GetDlgItem(dialog, id);
    if (control == nullptr) return false;
    // The value slot is the application's; another owner keeps the control.
    if (::GetWindowLongPtrW(control, GWLP_USERDATA) != 0) return false;
    ::SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const LONG_PTR previous =
        ::SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
    if (previous == 0) {
        ::SetWindowLongPtrW(control, GWLP_USERDATA, 0);
        return false;
    }
    controlProc_ = reinterpret_cast<WNDPROC>(previous);
    view_ = CTreeView(control);
    return true;
}

void CMSTreeCtrl::UnsubclassWindow() {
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
    const WNDPROC controlProc = tree->controlProc_;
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
    return result ? *result : ::CallWindowProcW(controlProc, window, message, wParam, lParam);
}

TreeHit CMSTreeCtrl::HitTest(LPARAM lParam) {
    TVHITTESTINFO info{};
    info.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const auto item = reinterpret_cast<HTREEITEM>(
        ::SendMessageW(view_.get(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    return TreeHit{Item(item), item != nullptr && (info.flags & TVHT_ONITEM) != 0};
}

std::optional<LRESULT> CMSTreeCtrl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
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
            if (key != CMultiSelectTree::kKeyUp && key != CMultiSelectTree::kKeyDown &&
                key != CMultiSelectTree::kKeyPageUp && key != CMultiSelectTree::kKeyPageDown)
                return std::nullopt;
            keyFlags_ = lParam;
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
            const auto& tree = reinterpret_cast<const NMTREEVIEWW&>(header);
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
    if (item != kNoTreeItem) view_.DeleteItem(Handle(item));
}

std::wstring CMSTreeCtrl::Label(TreeItem item) { return view_.ItemText(Handle(item)); }

bool CMSTreeCtrl::HasChildren(TreeItem item) {
    TVITEMW record{};
    record.mask = TVIF_HANDLE | TVIF_CHILDREN;
    record.hItem = Handle(item);
    if (!::SendMessageW(view_.get(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record)))
        return false;
    // Any count but none (I_CHILDRENCALLBACK included) shows the button.
    return record.cChildren != 0;
}

void CMSTreeCtrl::SetHasChildren(TreeItem item, bool hasChildren) {
    TVITEMW record{};
    record.mask = TVIF_HANDLE | TVIF_CHILDREN;
    record.hItem = Handle(item);
    record.cChildren = hasChildren ? 1 : 0;
    ::SendMessageW(view_.get(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&record));
}

TreeItem CMSTreeCtrl::Next(TreeItem item, UINT relation) {
    return Item(view_.Next(Handle(item), relation));
}

TreeItem CMSTreeCtrl::Root() { return Next(kNoTreeItem, TVGN_ROOT); }
TreeItem CMSTreeCtrl::FirstChild(TreeItem item) {
    return item == kNoTreeItem ? kNoTreeItem : Next(item, TVGN_CHILD);
}
TreeItem CMSTreeCtrl::NextSibling(TreeItem item) {
    return item == kNoTreeItem ? kNoTreeItem : Next(item, TVGN_NEXT);
}
TreeItem CMSTreeCtrl::PreviousSibling(TreeItem item) {
    return item == kNoTreeItem ? kNoTreeItem : Next(item, TVGN_PREVIOUS);
}
TreeItem CMSTreeCtrl::Parent(TreeItem item) {
    return item == kNoTreeItem ? kNoTreeItem : Next(item, TVGN_PARENT);
}
TreeItem CMSTreeCtrl::NextVisible(TreeItem item) {
    return item == kNoTreeItem ? kNoTreeItem : Next(item, TVGN_NEXTVISIBLE);
}
TreeItem CMSTreeCtrl::PreviousVisible(TreeItem item) {
    return item == kNoTreeItem ? kNoTreeItem : Next(item, TVGN_PREVIOUSVISIBLE);
}

void CMSTreeCtrl::Expand(TreeItem item) {
    if (item != kNoTreeItem) view_.Expand(Handle(item), TVE_EXPAND);
}

void CMSTreeCtrl::CollapseAndDeleteChildren(TreeItem item) {
    if (item == kNoTreeItem) return;
    // The control's own reset: a deletion message per item would cost a
    // search through all items each (quadratic: seconds for a big folder).
    view_.Expand(Handle(item), TVE_COLLAPSE | TVE_COLLAPSERESET);
}

void CMSTreeCtrl::SetRedraw(bool redraw) {
    ::SendMessageW(view_.get(), WM_SETREDRAW, redraw ? TRUE : FALSE, 0);
    if (redraw) ::InvalidateRect(view_.get(), nullptr, TRUE);
}

void CMSTreeCtrl::SetCaret(TreeItem item) {
    ::SendMessageW(view_.get(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Handle(item)));
}

TreeItem CMSTreeCtrl::Caret() { return Next(kNoTreeItem, TVGN_CARET); }

bool CMSTreeCtrl::IsSelected(TreeItem item) {
    if (item == kNoTreeItem) return false;
    return (::SendMessageW(view_.get(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(Handle(item)),
                           TVIS_SELECTED) &
            TVIS_SELECTED) != 0;
}

void CMSTreeCtrl::SetSelected(TreeItem item, bool selected) {
    if (item == kNoTreeItem) return;
    TVITEMW record{};
    record.mask = TVIF_HANDLE | TVIF_STATE;
    record.hItem = Handle(item);
    record.stateMask = TVIS_SELECTED;
    record.state = selected ? TVIS_SELECTED : 0;
    ::SendMessageW(view_.get(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&record));
}

TreeItemInfo CMSTreeCtrl::Describe(TreeItem item) {
    TreeItemInfo info;
    if (item == kNoTreeItem) return info;
    TVITEMW record{};
    record.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    record.hItem = Handle(item);
    record.stateMask = 0xFFFF;
    if (!::SendMessageW(view_.get(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record)))
        return info;
    info.item = item;
    info.state = record.state;
    info.data = static_cast<std::uintptr_t>(record.lParam);
    return info;
}

void CMSTreeCtrl::DefaultKeyDown(std::uint16_t key) {
    ::CallWindowProcW(controlProc_, view_.get(), WM_KEYDOWN, key, keyFlags_);
}

void CMSTreeCtrl::TakeFocus() { ::SetFocus(view_.get()); }

void CMSTreeCtrl::RedrawAll() { ::InvalidateRect(view_.get(), nullptr, TRUE); }

bool CMSTreeCtrl::HasParentWindow() { return ::GetParent(view_.get()) != nullptr; }

bool CMSTreeCtrl::DragDisabled() {
    return (::GetWindowLongW(view_.get(), GWL_STYLE) & TVS_DISABLEDRAGDROP) != 0;
}

TreePoint CMSTreeCtrl::DragDistance() {
    return TreePoint{::GetSystemMetrics(SM_CXDRAG), ::GetSystemMetrics(SM_CYDRAG)};
}

void CMSTreeCtrl::NotifyParent(const TreeNotify& notify) {
    HWND parent = ::GetParent(view_.get());
    if (parent == nullptr) return;
    const auto id = static_cast<UINT_PTR>(::GetDlgCtrlID(view_.get()));
    if (notify.code == TreeNotification::KeyDown) {
        NMTVKEYDOWN key{};
        key.hdr = NMHDR{view_.get(), id, static_cast<UINT>(TVN_KEYDOWN)};
        key.wVKey = notify.key;
        key.flags = 0;
        ::SendMessageW(parent, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&key));
        return;
    }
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
