/*
 * Keeps a tree of labelled items in memory as linked siblings inside one deque, where a handle is
 * the item's index and nodes_[0] acts as the parent of the top-level items. Link and Unlink repair
 * the neighbours on insertion and deletion, while Kill marks a branch dead but leaves its nodes in
 * place, so handles stay distinct. Expanding, collapsing and caret moves call the two
 * std::function hooks, and DefaultKeyDown turns keys into those same operations. A hook may change
 * the tree, so code after an expand or collapse announcement looks the item up again.
 */
#include "wizard/fake/fake_tree.h"

#include <stdexcept>

#include "platform/natural_order.h"

FakeTree::FakeTree() { nodes_.emplace_back(); }

// The size is tested before the lookup, so a bad handle ends in std::logic_error rather than a
// read past the deque. Unlink and Kill index nodes_ directly and rely on a handle that was already
// checked.
FakeTree::Node& FakeTree::At(TreeItem item) {
    if (item == kNoTreeItem || item >= nodes_.size() || !nodes_[item].alive)
        throw std::logic_error("tree item that does not exist: " + std::to_string(item));
    return nodes_[item];
}

bool FakeTree::IsAlive(TreeItem item) const {
    return item != kNoTreeItem && item < nodes_.size() && nodes_[item].alive;
}

// Puts item in front of before, or at the end when before is none. With siblings 1 and 2, linking
// 3 before 2 reads 2.previous (1) first, then points 1.next and 2.previous at 3, giving 1, 3, 2.
void FakeTree::Link(TreeItem item, TreeItem parent, TreeItem before) {
    Node& p = parent == kNoTreeItem ? nodes_[0] : At(parent);
    Node& n = nodes_[item];
    n.parent = parent;
    n.next = before;
    n.previous = before == kNoTreeItem ? p.last : nodes_[before].previous;
    if (n.previous == kNoTreeItem)
        p.first = item;
    else
        nodes_[n.previous].next = item;
    if (before == kNoTreeItem)
        p.last = item;
    else
        nodes_[before].previous = item;
}

// Joins the neighbours to each other, or moves the parent's first or last when item is at an end.
// The item keeps its own links, so Kill can still walk its children.
void FakeTree::Unlink(TreeItem item) {
    Node& n = nodes_[item];
    Node& p = n.parent == kNoTreeItem ? nodes_[0] : nodes_[n.parent];
    if (n.previous == kNoTreeItem)
        p.first = n.next;
    else
        nodes_[n.previous].next = n.next;
    if (n.next == kNoTreeItem)
        p.last = n.previous;
    else
        nodes_[n.next].previous = n.previous;
}

TreeItem FakeTree::InsertItem(TreeItem parent, Place place, NewItem item) {
    if (parent != kNoTreeItem) At(parent);
    TreeItem before = kNoTreeItem;
    if (place == Place::Sorted) {
        // The control's own alphabetical order: case-insensitive, after equals.
        const Node& p = parent == kNoTreeItem ? nodes_[0] : nodes_[parent];
        for (TreeItem s = p.first; s != kNoTreeItem; s = nodes_[s].next) {
            // Stops at the first sibling that sorts strictly after the new label: b going into a,
            // B, c stops at c and gives a, B, b, c. If there is none, the item goes last.
            if (CompareIgnoringCaseOrder(item.label, nodes_[s].label) < 0) {
                before = s;
                break;
            }
        }
    }
    Node node;
    node.label = std::move(item.label);
    node.image = item.image;
    node.selectedImage = item.selectedImage;
    node.hasChildren = item.hasChildren;
    nodes_.push_back(std::move(node));
    const TreeItem handle = nodes_.size() - 1;
    Link(handle, parent, before);
    // A child gives its parent the expand button.
    if (parent != kNoTreeItem) nodes_[parent].hasChildren = true;
    ++alive_;
    return handle;
}

// Marks the whole branch dead, children first, lowering alive_ by one per node. The top of the
// branch must be unlinked by the caller. A caret found here is dropped without calling
// onSelChanged.
void FakeTree::Kill(TreeItem item) {
    for (TreeItem c = nodes_[item].first; c != kNoTreeItem;) {
        const TreeItem next = nodes_[c].next;
        Kill(c);
        c = next;
    }
    if (caret_ == item) caret_ = kNoTreeItem;
    nodes_[item].alive = false;
    --alive_;
}

void FakeTree::DeleteItem(TreeItem item) {
    At(item);
    // Comes before Kill because IsVisible throws on a dead item. Visible descendants that go with
    // it are not counted.
    if (drawing && IsVisible(item)) ++visibleDeletesWhileDrawing;
    const TreeItem parent = nodes_[item].parent;
    Unlink(item);
    Kill(item);
    // The real control forgets that an item had children once its last one
    // is gone, expanded or not.
    if (parent != kNoTreeItem && nodes_[parent].first == kNoTreeItem)
        nodes_[parent].hasChildren = false;
}

bool FakeTree::IsVisible(TreeItem item) {
    for (TreeItem p = At(item).parent; p != kNoTreeItem; p = nodes_[p].parent)
        if (!nodes_[p].expanded) return false;
    return true;
}

void FakeTree::SetRedraw(bool redraw) {
    drawing = redraw;
    if (redraw) ++redraws;
}

std::wstring FakeTree::Label(TreeItem item) { return At(item).label; }
void FakeTree::SetHasChildren(TreeItem item, bool hasChildren) {
    At(item).hasChildren = hasChildren;
}
TreeItem FakeTree::Root() { return nodes_[0].first; }
TreeItem FakeTree::FirstChild(TreeItem item) { return At(item).first; }
TreeItem FakeTree::NextSibling(TreeItem item) { return At(item).next; }
TreeItem FakeTree::PreviousSibling(TreeItem item) { return At(item).previous; }
TreeItem FakeTree::Parent(TreeItem item) { return At(item).parent; }

void FakeTree::Open(TreeItem item) {
    Node& n = At(item);
    // Nothing is recorded for an item without children, so expandedOnce stays false and the next
    // Expand announces again.
    if (n.first == kNoTreeItem) return;
    n.expanded = n.expandedOnce = true;
}

// The hook runs before Open so that it can insert the children Open looks for.
// CollapseAndDeleteChildren clears expandedOnce, which makes a later call announce again.
void FakeTree::Expand(TreeItem item) {
    // Only a first expansion through the control's message is announced.
    if (!At(item).expandedOnce && onItemExpanding) onItemExpanding(item, true);
    Open(item);
}

void FakeTree::UserExpand(TreeItem item) {
    // The flag alone is enough to go on: an empty item marked as having children is announced, so
    // the hook can fill it. Repeated expansions are announced too, unlike in Expand.
    if (!At(item).hasChildren && At(item).first == kNoTreeItem) return;
    if (onItemExpanding) onItemExpanding(item, true);
    Open(item);
}

void FakeTree::CollapseAndDeleteChildren(TreeItem item) {
    Node& n = At(item);
    n.expanded = n.expandedOnce = false;
    // The caret moves out of the hidden branch without an announcement.
    if (caret_ != kNoTreeItem && IsInside(caret_, item)) {
        // Must precede the deletion below, or Kill would leave no caret at all.
        nodes_[caret_].selected = false;
        caret_ = item;
        n.selected = true;
    }
    // The control's own deletion keeps the item's expand button.
    while (n.first != kNoTreeItem) {
        const TreeItem child = n.first;
        Unlink(child);
        Kill(child);
    }
}

bool FakeTree::IsInside(TreeItem item, TreeItem ancestor) {
    for (TreeItem p = At(item).parent; p != kNoTreeItem; p = nodes_[p].parent)
        if (p == ancestor) return true;
    return false;
}

void FakeTree::UserCollapse(TreeItem item) {
    // The hook may delete the children but must leave the item itself, which is looked up right
    // afterwards.
    if (onItemExpanding) onItemExpanding(item, false);
    // An item left without children by the announcement stays marked
    // expanded: its expand button is gone.
    if (At(item).first == kNoTreeItem) return;
    At(item).expanded = false;
    // A caret inside the hidden branch moves to the collapsed item.
    if (caret_ != kNoTreeItem && IsInside(caret_, item)) SetCaret(item);
}

// Caret and selected marks are updated before onSelChanged runs, so the hook sees the new state.
// Setting the present caret again announces nothing. Without a hook the change counts as
// forwarded.
void FakeTree::SetCaret(TreeItem item) {
    if (item != kNoTreeItem) At(item);
    if (item == caret_) return;
    if (caret_ != kNoTreeItem) nodes_[caret_].selected = false;
    caret_ = item;
    if (item != kNoTreeItem) nodes_[item].selected = true;
    if (!onSelChanged || onSelChanged())
        ++forwardedSelChanges;
    else
        ++keptSelChanges;
}

// Enters an open item's children first, otherwise climbs until something on the way up has a next
// sibling. From the last child of A, with B after A, that is B; from the end of the tree it is
// none.
TreeItem FakeTree::NextVisible(TreeItem item) {
    const Node& n = At(item);
    if (n.expanded && n.first != kNoTreeItem) return n.first;
    for (TreeItem at = item; at != kNoTreeItem; at = nodes_[at].parent)
        if (nodes_[at].next != kNoTreeItem) return nodes_[at].next;
    return kNoTreeItem;
}

// A first child leads to its parent, any other item to the deepest open last descendant of its
// previous sibling. The first top-level item gives none.
TreeItem FakeTree::PreviousVisible(TreeItem item) {
    const Node& n = At(item);
    if (n.previous == kNoTreeItem) return n.parent;
    TreeItem at = n.previous;
    while (nodes_[at].expanded && nodes_[at].last != kNoTreeItem) at = nodes_[at].last;
    return at;
}

TreeItem FakeTree::LastVisible() {
    TreeItem last = Root();
    for (TreeItem at = last; at != kNoTreeItem; at = NextVisible(at)) last = at;
    return last;
}

bool FakeTree::IsSelected(TreeItem item) { return At(item).selected; }
void FakeTree::SetSelected(TreeItem item, bool selected) {
    At(item).selected = selected;
    ++selectionWrites;
}

TreeItemInfo FakeTree::Describe(TreeItem item) {
    const Node& n = At(item);
    return {item, (n.selected ? kSelectedState : 0u) | (n.expanded ? kExpandedState : 0u), n.data};
}

void FakeTree::DefaultKeyDown(std::uint16_t key) {
    // Recorded before the checks, so keys that move nothing are kept too.
    keysPassed.push_back(key);
    if (Root() == kNoTreeItem) return;
    TreeItem target = caret_;
    switch (key) {
        case kKeyUp:
            target = caret_ ? PreviousVisible(caret_) : kNoTreeItem;
            break;
        case kKeyDown:
            target = caret_ ? NextVisible(caret_) : Root();
            break;
        case kKeyHome:
            target = Root();
            break;
        case kKeyEnd:
            target = LastVisible();
            break;
        case kKeyPageDown:
        case kKeyPageUp: {
            target = caret_ ? caret_ : Root();
            // Stops early at either end of the tree: with pageSize 3 and two visible items below,
            // Page Down moves two.
            for (int step = 0; step < pageSize; ++step) {
                const TreeItem next =
                    key == kKeyPageDown ? NextVisible(target) : PreviousVisible(target);
                if (next == kNoTreeItem) break;
                target = next;
            }
            break;
        }
        case kKeyLeft:
            if (caret_ == kNoTreeItem) return;
            // An open item is closed and the caret stays. A closed one passes the caret to its
            // parent; for a top-level item that is none, and nothing moves.
            if (At(caret_).expanded) {
                UserCollapse(caret_);
                return;
            }
            target = At(caret_).parent;
            break;
        case kKeyRight:
            if (caret_ == kNoTreeItem) return;
            if (!At(caret_).expanded) {
                UserExpand(caret_);
                return;
            }
            target = At(caret_).first;
            break;
        default:
            return;
    }
    if (target != kNoTreeItem) SetCaret(target);
}

bool FakeTree::HasChildrenFlag(TreeItem item) { return At(item).hasChildren; }
bool FakeTree::IsExpanded(TreeItem item) { return At(item).expanded; }
int FakeTree::Image(TreeItem item) { return At(item).image; }
int FakeTree::SelectedImage(TreeItem item) { return At(item).selectedImage; }
void FakeTree::SetData(TreeItem item, std::uintptr_t data) { At(item).data = data; }

std::vector<TreeItem> FakeTree::Children(TreeItem item) {
    std::vector<TreeItem> children;
    const Node& p = item == kNoTreeItem ? nodes_[0] : At(item);
    for (TreeItem c = p.first; c != kNoTreeItem; c = nodes_[c].next) children.push_back(c);
    return children;
}

std::vector<std::wstring> FakeTree::ChildLabels(TreeItem item) {
    std::vector<std::wstring> labels;
    for (TreeItem c : Children(item)) labels.push_back(nodes_[c].label);
    return labels;
}

// The match is exact, case included; among siblings with equal labels the first in tree order
// wins.
TreeItem FakeTree::Child(TreeItem parent, const std::wstring& label) {
    for (TreeItem c : Children(parent))
        if (nodes_[c].label == label) return c;
    return kNoTreeItem;
}
