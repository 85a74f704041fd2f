/*
 * Gives a tree control multiple selection around its single caret. The selected flags live in the
 * control, while anchorItem_ keeps the fixed end of a Shift range between calls. A left press,
 * move and release share pendingItem_, deferredClick_ and clickPoint_ and end in ApplyClick or a
 * BeginDrag notification; keys enter at OnKeyDown. Shift clicks and Shift keys meet in
 * SelectRange, which rewrites the flags of the visible items. The selection walks see visible
 * items only, so OnItemExpanding clears flags, anchor and pending press inside a branch before it
 * closes.
 */
#include "wizard/multi_select_tree.h"

#include <cstdlib>

TreeItem CMultiSelectTree::FirstSelected() {
    for (TreeItem at = control_.Root(); at != kNoTreeItem; at = control_.NextVisible(at))
        if (control_.IsSelected(at)) return at;
    return kNoTreeItem;
}

// The search starts after item, which need not be selected itself, so passing each result back in
// visits every visible selected item once, from top to bottom.
TreeItem CMultiSelectTree::NextSelected(TreeItem item) {
    if (item == kNoTreeItem) return kNoTreeItem;
    for (TreeItem at = control_.NextVisible(item); at != kNoTreeItem; at = control_.NextVisible(at))
        if (control_.IsSelected(at)) return at;
    return kNoTreeItem;
}

unsigned CMultiSelectTree::SelectedCount() {
    unsigned count = 0;
    for (TreeItem at = FirstSelected(); at != kNoTreeItem; at = NextSelected(at)) ++count;
    return count;
}

void CMultiSelectTree::DeselectAll() {
    for (TreeItem at = control_.Root(); at != kNoTreeItem; at = control_.NextVisible(at))
        if (control_.IsSelected(at)) control_.SetSelected(at, false);
}

TreeItemInfo CMultiSelectTree::DescribeOrEmpty(TreeItem item) {
    return item == kNoTreeItem ? TreeItemInfo{} : control_.Describe(item);
}

// The caller describes oldItem before it changes anything, because by now the caret and flags have
// already moved.
void CMultiSelectTree::SendSelChanged(TreeItem item, const TreeItemInfo& oldItem) {
    TreeNotify notify;
    notify.code = TreeNotification::SelChanged;
    notify.oldItem = oldItem;
    notify.newItem = DescribeOrEmpty(item);
    control_.NotifyParent(notify);
}

bool CMultiSelectTree::SelectRange(TreeItem anchor, TreeItem item) {
    // Find both ends among the visible items. An anchor that is not visible
    // (none yet, or inside a collapsed branch) cannot bound a range: the
    // range is then the item alone, never everything after it.
    TreeItem first = kNoTreeItem;
    bool itemSeen = false, anchorSeen = false;
    for (TreeItem at = control_.Root(); at != kNoTreeItem; at = control_.NextVisible(at)) {
        if (first == kNoTreeItem && (at == anchor || at == item)) first = at;
        itemSeen = itemSeen || at == item;
        anchorSeen = anchorSeen || at == anchor;
        if (itemSeen && anchorSeen) break;
    }
    // An item that is not visible leaves caret and flags untouched.
    if (!itemSeen) return false;
    // anchor is a copy, so anchorItem_ keeps its value for the next range.
    if (!anchorSeen) anchor = first = item;
    // With visible items A, B, C, D, anchor D and item B, first is B and last is D: B, C and D end
    // up selected and A is cleared. When anchor and item are the same, first equals last and only
    // that item stays selected.
    const TreeItem last = first == item ? anchor : item;

    // The caret goes first because moving it changes selected flags itself; the walk below then
    // sets the final state.
    control_.SetCaret(item);
    bool inside = false;
    for (TreeItem at = control_.Root(); at != kNoTreeItem; at = control_.NextVisible(at)) {
        bool selected = inside;
        if (at == first) {
            selected = true;
            inside = true;
        }
        if (at == last) {
            selected = true;
            inside = false;
        }
        if (control_.IsSelected(at) != selected) control_.SetSelected(at, selected);
    }
    return true;
}

void CMultiSelectTree::ApplyClick(TreeItem item, MouseKeys keys, TreePoint point) {
    TreeItemInfo oldItem;
    {
        QuietSelection quiet(*this);
        const TreeItem caret = control_.Caret();
        oldItem = DescribeOrEmpty(caret);
        if (keys.shift) {
            // Only a missing anchor is filled in, so repeated Shift clicks all stretch from the
            // same end.
            if (anchorItem_ == kNoTreeItem) anchorItem_ = caret;
            SelectRange(anchorItem_, item);
        } else if (keys.control) {
            // Both flags are read before anything changes, since SetCaret below alters them.
            const bool itemSelected = control_.IsSelected(item);
            const bool caretSelected = caret != kNoTreeItem && control_.IsSelected(caret);
            TreeNotify changing;
            changing.code = TreeNotification::SelChanging;
            changing.action = 1;
            changing.newItem = control_.Describe(item);
            changing.point = point;
            control_.NotifyParent(changing);
            // A Control click toggles one item among several, so its SelChanged carries an empty
            // old item.
            oldItem = {};
            if (caretSelected) control_.SetSelected(caret, true);
            if (itemSelected) {
                // The caret stays where it is here. If item is also the caret, the check against
                // item further down keeps it from being selected again.
                control_.SetSelected(item, false);
            } else {
                control_.SetCaret(item);
                control_.SetSelected(item, true);
            }
            // Moving the caret took the old caret's flag away.
            if (caretSelected && caret != item) control_.SetSelected(caret, true);
            if (anchorItem_ == kNoTreeItem) anchorItem_ = item;
        } else {
            DeselectAll();
            control_.SetCaret(item);
            control_.SetSelected(item, true);
            anchorItem_ = item;
        }
    }
    // Sent once the block above has ended the QuietSelection, with the selection already final.
    SendSelChanged(item, oldItem);
}

bool CMultiSelectTree::OnLButtonDown(TreeHit hit, MouseKeys keys, TreePoint point) {
    if (!hit.onItem || hit.item == kNoTreeItem) return true;
    control_.TakeFocus();
    // Kept for a press applied at once too, so that a drag can start from an item this very press
    // selected.
    pendingItem_ = hit.item;
    if (control_.IsSelected(hit.item)) {
        // Applied at the release, unless a drag starts first.
        deferredClick_ = true;
    } else {
        ApplyClick(hit.item, keys, point);
        deferredClick_ = false;
    }
    clickPoint_ = point;
    return false;
}

bool CMultiSelectTree::OnLButtonUp(MouseKeys keys, TreePoint point) {
    // Uses the keys held at the release, not those at the press. A plain click on one of three
    // selected items thus narrows the selection to it only now, which leaves all three selected
    // for a drag.
    if (deferredClick_ && pendingItem_ != kNoTreeItem) ApplyClick(pendingItem_, keys, point);
    deferredClick_ = false;
    pendingItem_ = kNoTreeItem;
    return true;
}

bool CMultiSelectTree::OnMouseMove(TreePoint point) {
    if (pendingItem_ == kNoTreeItem) return true;
    const TreePoint distance = control_.DragDistance();
    // The pointer must go beyond the distance: with a limit of 4, a move of 4 is still a click and
    // 5 is a drag.
    if (std::abs(point.x - clickPoint_.x) > distance.x ||
        std::abs(point.y - clickPoint_.y) > distance.y) {
        // Once the pointer has gone this far, the release must not apply the click, or it would
        // reduce the selection being dragged.
        deferredClick_ = false;
        if (control_.HasParentWindow() && !control_.DragDisabled()) {
            TreeNotify drag;
            drag.code = TreeNotification::BeginDrag;
            drag.newItem = control_.Describe(pendingItem_);
            drag.point = point;
            control_.NotifyParent(drag);
        }
        // Cleared even when no drag may start, so one press sends BeginDrag at most once.
        pendingItem_ = kNoTreeItem;
    }
    return true;
}

bool CMultiSelectTree::OnRButtonDown(TreeHit hit) {
    // With two or more items selected the caret stays put, so a right click leaves the group as it
    // is.
    if (hit.onItem && hit.item != kNoTreeItem && SelectedCount() < 2) control_.SetCaret(hit.item);
    return true;
}

void CMultiSelectTree::ShiftArrow(std::uint16_t key) {
    const TreeItem caret = control_.Caret();
    // Without an anchor (the platform set the caret, or a collapse took the
    // anchor away) the range starts where the caret stands.
    if (anchorItem_ == kNoTreeItem) anchorItem_ = caret;
    TreeItem target = kNoTreeItem;
    if (caret != kNoTreeItem)
        target = key == kKeyUp ? control_.PreviousVisible(caret) : control_.NextVisible(caret);
    if (target != kNoTreeItem) {
        const TreeItemInfo oldItem = control_.Describe(caret);
        {
            QuietSelection quiet(*this);
            const bool wasSelected = control_.IsSelected(target);
            control_.SetCaret(target);
            // Moving the caret may have cleared the old caret's flag, so it is asked again here.
            // The range is rebuilt unless both ends of the step are still selected.
            if (!wasSelected || !control_.IsSelected(caret)) SelectRange(anchorItem_, target);
        }
        SendSelChanged(target, oldItem);
    }
    // This path does not go through DefaultKeyDown, so the parent is told of the key here, even at
    // the tree's end where there is no target.
    TreeNotify keyDown;
    keyDown.code = TreeNotification::KeyDown;
    keyDown.key = key;
    control_.NotifyParent(keyDown);
}

void CMultiSelectTree::ShiftPage(std::uint16_t key) {
    TreeItemInfo oldItem;
    TreeItem caret = kNoTreeItem;
    {
        QuietSelection quiet(*this);
        oldItem = DescribeOrEmpty(control_.Caret());
        // Must come before DefaultKeyDown, which moves the caret away from where the range starts.
        if (anchorItem_ == kNoTreeItem) anchorItem_ = control_.Caret();
        control_.DefaultKeyDown(key);
        caret = control_.Caret();
        SelectRange(anchorItem_, caret);
    }
    SendSelChanged(caret, oldItem);
}

void CMultiSelectTree::OnKeyDown(std::uint16_t key, bool shiftHeld) {
    const bool arrow = key == kKeyUp || key == kKeyDown;
    const bool page = key == kKeyPageUp || key == kKeyPageDown;
    if (!arrow && !page) {
        control_.DefaultKeyDown(key);
        return;
    }
    if (shiftHeld) {
        if (arrow)
            ShiftArrow(key);
        else
            ShiftPage(key);
        return;
    }
    if (SelectedCount() > 1) DeselectAll();
    if (arrow) {
        const TreeItem caret = control_.Caret();
        const TreeItem neighbour =
            caret == kNoTreeItem
                ? kNoTreeItem
                : (key == kKeyUp ? control_.PreviousVisible(caret) : control_.NextVisible(caret));
        if (neighbour != kNoTreeItem) control_.DefaultKeyDown(key);
    } else {
        control_.DefaultKeyDown(key);
    }
    // Read after the move, so a later Shift range starts at the item the key reached.
    anchorItem_ = control_.Caret();
}

// An item does not count as inside itself, so an anchor on the collapsing item survives.
bool CMultiSelectTree::IsInside(TreeItem item, TreeItem ancestor) {
    if (item == kNoTreeItem) return false;
    for (TreeItem at = control_.Parent(item); at != kNoTreeItem; at = control_.Parent(at))
        if (at == ancestor) return true;
    return false;
}

bool CMultiSelectTree::OnItemExpanding(TreeItem item, bool collapse) {
    if (!collapse) return true;
    // Depth first through the whole branch: first child, else next sibling,
    // else up to a parent's next sibling, stopping at the collapsing item.
    TreeItem at = collapsedBranchesDeleted_ ? kNoTreeItem : control_.FirstChild(item);
    while (at != kNoTreeItem) {
        // Hidden items are out of reach of DeselectAll and SelectedCount, so a flag left here
        // would go unnoticed until the branch opened again.
        if (control_.IsSelected(at)) control_.SetSelected(at, false);
        TreeItem next = control_.FirstChild(at);
        while (next == kNoTreeItem && at != item) {
            next = control_.NextSibling(at);
            if (next == kNoTreeItem) {
                at = control_.Parent(at);
                // Back at the collapsing item, next is still empty, which ends the outer loop too.
                // For children A (holding A1) and B the order is A, A1, B, and the item's own
                // siblings are not touched.
                if (at == item) break;
            }
        }
        at = next;
    }
    // The page deletes the branch's items once it has collapsed: a press or
    // an anchor inside it must not outlive them.
    if (IsInside(anchorItem_, item)) anchorItem_ = kNoTreeItem;
    if (IsInside(pendingItem_, item)) {
        pendingItem_ = kNoTreeItem;
        deferredClick_ = false;
    }
    return true;
}

bool CMultiSelectTree::OnFocusChanged() {
    // Several items may be selected, so redrawing just the caret's item would not be enough.
    control_.RedrawAll();
    return true;
}
