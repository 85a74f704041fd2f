// The selection rules of the multi-select tree (CMSTreeCtrl): a plain click
// selects one item, Ctrl+click adds or removes one, Shift+click and Shift
// with the arrow or page keys select a range, as in a file list. The Win32
// binding hit-tests the mouse messages, reads the modifier keys, forwards
// the messages and reflected notifications here and does what the return
// values say; the rules reach the control through ITreeControl.
#pragma once

#include <cstdint>

#include "wizard/tree_control.h"

// The modifier keys a mouse message reports.
struct MouseKeys {
    bool shift = false;
    bool control = false;
};

// Where a mouse message hit the tree.
struct TreeHit {
    TreeItem item = kNoTreeItem;
    // On the item's icon, label or state icon (not its expand button, indent
    // or the space right of the label).
    bool onItem = false;
};

class CMultiSelectTree {
  public:
    static constexpr std::uint16_t kKeyPageUp = 0x21;
    static constexpr std::uint16_t kKeyPageDown = 0x22;
    static constexpr std::uint16_t kKeyUp = 0x26;
    static constexpr std::uint16_t kKeyDown = 0x28;

    explicit CMultiSelectTree(ITreeControl& control) : control_(control) {}

    // Selection queries over the visible items, in their order.
    TreeItem FirstSelected();
    TreeItem NextSelected(TreeItem item);
    unsigned SelectedCount();
    // Clears every visible selected flag; nothing is announced.
    void DeselectAll();

    // Mouse messages; true when the platform control handles the message
    // afterwards.
    bool OnLButtonDown(TreeHit hit, MouseKeys keys, TreePoint point);
    bool OnLButtonUp(MouseKeys keys, TreePoint point);
    bool OnMouseMove(TreePoint point);
    bool OnRButtonDown(TreeHit hit);
    // A key press; the rules hand keys to the platform control themselves
    // (through DefaultKeyDown) where it is to see them.
    void OnKeyDown(std::uint16_t key, bool shiftHeld);

    // Reflected notifications; true when the parent receives them too.
    bool OnSelChanged() const { return forwardSelChange_; }
    bool OnItemExpanding(TreeItem item, bool collapse);
    bool OnFocusChanged();

    // Selects the visible items from anchor to item (either order) and
    // deselects the rest; item becomes the caret. False when item is not
    // visible.
    bool SelectRange(TreeItem anchor, TreeItem item);
    void ApplyClick(TreeItem item, MouseKeys keys, TreePoint point);

    // The parent deletes the items of every branch it collapses: the
    // selected flags inside need not be cleared then (under Wine each item
    // message costs a search through all items, so clearing them is
    // quadratic in the branch). Nothing else changes.
    void SetCollapsedBranchesDeleted(bool deleted) { collapsedBranchesDeleted_ = deleted; }

    TreeItem anchorItem() const { return anchorItem_; }
    TreeItem pendingItem() const { return pendingItem_; }

  private:
    // Keeps the platform's own selection changes from the parent for the
    // length of one operation of the rules.
    class QuietSelection {
      public:
        explicit QuietSelection(CMultiSelectTree& tree) : tree_(tree) {
            tree_.forwardSelChange_ = false;
        }
        ~QuietSelection() { tree_.forwardSelChange_ = true; }
        QuietSelection(const QuietSelection&) = delete;
        QuietSelection& operator=(const QuietSelection&) = delete;

      private:
        CMultiSelectTree& tree_;
    };

    TreeItemInfo DescribeOrEmpty(TreeItem item);
    void SendSelChanged(TreeItem item, const TreeItemInfo& oldItem);
    bool IsInside(TreeItem item, TreeItem ancestor);
    void ShiftArrow(std::uint16_t key);
    void ShiftPage(std::uint16_t key);

    ITreeControl& control_;
    TreeItem pendingItem_ = kNoTreeItem;
    TreeItem anchorItem_ = kNoTreeItem;
    TreePoint clickPoint_;
    bool deferredClick_ = false;
    bool forwardSelChange_ = true;
    bool collapsedBranchesDeleted_ = false;
};
