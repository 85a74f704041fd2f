// The platform's single-selection tree control, as the multi-select rules
// drive it. The Win32 binding forwards the control's mouse, key and reflected
// notifications to the rules and implements this over the control's item
// messages; tests use an in-memory control with the platform's caret rules.
#pragma once

#include <cstdint>

#include "wizard/tree_items.h"

struct TreePoint {
    int x = 0;
    int y = 0;
    bool operator==(const TreePoint&) const = default;
};

// An item as a notification carries it: handle, state bits and data value.
struct TreeItemInfo {
    TreeItem item = kNoTreeItem;
    std::uint32_t state = 0;
    std::uintptr_t data = 0;
    bool operator==(const TreeItemInfo&) const = default;
};

// What the control tells its parent window about (the binding sends them as
// WM_NOTIFY with the tree notification codes of the same names).
enum class TreeNotification { SelChanged, SelChanging, BeginDrag, KeyDown };

struct TreeNotify {
    TreeNotification code = TreeNotification::SelChanged;
    std::uint32_t action = 0;  // 1: by mouse (SelChanging)
    TreeItemInfo oldItem;
    TreeItemInfo newItem;
    TreePoint point;        // SelChanging: the click; BeginDrag: the pointer
    std::uint16_t key = 0;  // KeyDown: the virtual key
    bool operator==(const TreeNotify&) const = default;
};

class ITreeControl {
  public:
    virtual ~ITreeControl() = default;

    // Items, and the visible ones (outside collapsed branches) in order.
    virtual TreeItem Root() = 0;
    virtual TreeItem FirstChild(TreeItem item) = 0;
    virtual TreeItem NextSibling(TreeItem item) = 0;
    virtual TreeItem Parent(TreeItem item) = 0;
    virtual TreeItem NextVisible(TreeItem item) = 0;
    virtual TreeItem PreviousVisible(TreeItem item) = 0;

    // The item's own selected flag, drawn by the control.
    virtual bool IsSelected(TreeItem item) = 0;
    virtual void SetSelected(TreeItem item, bool selected) = 0;
    virtual TreeItemInfo Describe(TreeItem item) = 0;

    // The caret. Moving it is the platform's own selection change: the old
    // caret loses its selected flag, the new one gets it, and the control
    // announces the change (a notification the rules see reflected).
    virtual TreeItem Caret() = 0;
    virtual void SetCaret(TreeItem item) = 0;

    // The platform control's own handling of a key (caret moves by it).
    virtual void DefaultKeyDown(std::uint16_t key) = 0;

    virtual void TakeFocus() = 0;
    // Redraws the whole control with its background erased.
    virtual void RedrawAll() = 0;
    virtual bool HasParentWindow() = 0;
    // Whether the control's style has the drag-disabling bit.
    virtual bool DragDisabled() = 0;
    // How far the pointer may move before a press becomes a drag.
    virtual TreePoint DragDistance() = 0;

    virtual void NotifyParent(const TreeNotify& notify) = 0;
};
