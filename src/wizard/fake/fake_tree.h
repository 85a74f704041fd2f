// An in-memory tree control for tests: the items of a tree store, and the
// caret, selection and key rules of the platform's single-selection control.
// Handles are never reused; using a deleted item throws, so a rule that keeps
// a stale handle fails its test. It has the real control's awkward ways too:
// deleting an item's last child drops its expand button, an item without
// children does not expand, and the user's collapse leaves an item whose
// children went away during the announcement marked expanded.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "wizard/tree_control.h"
#include "wizard/tree_store.h"

class FakeTree : public ITreeStore, public ITreeControl {
  public:
    static constexpr std::uint32_t kSelectedState = 0x0002;
    static constexpr std::uint32_t kExpandedState = 0x0020;
    // Virtual keys the platform's own key handling knows.
    static constexpr std::uint16_t kKeyPageUp = 0x21, kKeyPageDown = 0x22, kKeyEnd = 0x23,
                                   kKeyHome = 0x24, kKeyLeft = 0x25, kKeyUp = 0x26,
                                   kKeyRight = 0x27, kKeyDown = 0x28;

    FakeTree();

    // ITreeStore
    TreeItem InsertItem(TreeItem parent, Place place, NewItem item) override;
    void DeleteItem(TreeItem item) override;
    std::wstring Label(TreeItem item) override;
    void SetHasChildren(TreeItem item, bool hasChildren) override;
    TreeItem Root() override;
    TreeItem FirstChild(TreeItem item) override;
    TreeItem NextSibling(TreeItem item) override;
    TreeItem PreviousSibling(TreeItem item) override;
    TreeItem Parent(TreeItem item) override;
    void Expand(TreeItem item) override;
    void CollapseAndDeleteChildren(TreeItem item) override;
    void SetRedraw(bool redraw) override;
    void SetCaret(TreeItem item) override;

    // ITreeControl (the rest)
    TreeItem NextVisible(TreeItem item) override;
    TreeItem PreviousVisible(TreeItem item) override;
    bool IsSelected(TreeItem item) override;
    void SetSelected(TreeItem item, bool selected) override;
    TreeItemInfo Describe(TreeItem item) override;
    TreeItem Caret() override { return caret_; }
    void DefaultKeyDown(std::uint16_t key) override;
    void TakeFocus() override { ++focusRequests; }
    void RedrawAll() override { ++redraws; }
    bool HasParentWindow() override { return hasParentWindow; }
    bool DragDisabled() override { return dragDisabled; }
    TreePoint DragDistance() override { return dragDistance; }
    void NotifyParent(const TreeNotify& notify) override { notifications.push_back(notify); }

    // What a user does with the expand button: the control announces the
    // change (onItemExpanding), then shows or hides the children.
    void UserExpand(TreeItem item);
    void UserCollapse(TreeItem item);

    // Inspection and set-up.
    bool IsAlive(TreeItem item) const;
    bool HasChildrenFlag(TreeItem item);
    bool IsExpanded(TreeItem item);
    int Image(TreeItem item);
    int SelectedImage(TreeItem item);
    void SetData(TreeItem item, std::uintptr_t data);
    std::vector<TreeItem> Children(TreeItem item);
    std::vector<std::wstring> ChildLabels(TreeItem item);
    // The child of parent with this label (kNoTreeItem when there is none).
    TreeItem Child(TreeItem parent, const std::wstring& label);
    std::size_t AliveCount() const { return alive_; }

    // Announced before an expansion (true) or a collapse (false), as the
    // real control sends its item-expanding notification.
    std::function<void(TreeItem, bool expand)> onItemExpanding;
    // The platform's own selection change, reflected to the control's rules;
    // their answer says whether the parent receives it.
    std::function<bool()> onSelChanged;

    std::vector<TreeNotify> notifications;
    int forwardedSelChanges = 0;  // platform selection changes the parent received
    int keptSelChanges = 0;       // those kept from the parent
    std::vector<std::uint16_t> keysPassed;
    int focusRequests = 0;
    int selectionWrites = 0;  // calls of SetSelected
    int redraws = 0;
    // Visible items deleted while the control draws: each costs the real
    // control a redraw of the list below it.
    int visibleDeletesWhileDrawing = 0;
    bool drawing = true;
    bool hasParentWindow = true;
    bool dragDisabled = false;
    TreePoint dragDistance{4, 4};
    int pageSize = 3;  // items a page key moves the caret by

  private:
    struct Node {
        TreeItem parent = kNoTreeItem;
        TreeItem first = kNoTreeItem, last = kNoTreeItem;
        TreeItem next = kNoTreeItem, previous = kNoTreeItem;
        std::wstring label;
        int image = 0, selectedImage = 0;
        bool hasChildren = false, expanded = false, expandedOnce = false, selected = false;
        std::uintptr_t data = 0;
        bool alive = true;
    };
    Node& At(TreeItem item);  // throws on none, out of range or deleted
    void Link(TreeItem item, TreeItem parent, TreeItem before);
    void Unlink(TreeItem item);
    void Kill(TreeItem item);
    bool IsInside(TreeItem item, TreeItem ancestor);
    bool IsVisible(TreeItem item);
    // The control's own expansion after an announcement: only an item that
    // has children opens.
    void Open(TreeItem item);
    TreeItem LastVisible();

    std::deque<Node> nodes_;  // [0] holds the top-level items; never moved
    TreeItem caret_ = kNoTreeItem;
    std::size_t alive_ = 0;
};
