// The items of a tree control, as the folder tree model fills and reads them.
// The Win32 binding speaks to a real tree control; tests use an in-memory one.
#pragma once

#include <string>

#include "wizard/tree_items.h"

class ITreeStore {
  public:
    enum class Place {
        Last,    // after the parent's existing children
        Sorted,  // among the siblings in the control's own alphabetical order
    };
    struct NewItem {
        std::wstring label;
        int image = 0;
        int selectedImage = 0;
        bool hasChildren = false;
    };

    virtual ~ITreeStore() = default;

    // Inserts an item under parent (kNoTreeItem: as a top-level item).
    virtual TreeItem InsertItem(TreeItem parent, Place place, NewItem item) = 0;
    // Deletes an item (and, in a real control, everything below it).
    virtual void DeleteItem(TreeItem item) = 0;
    virtual std::wstring Label(TreeItem item) = 0;
    // The has-children indicator (the expand button). A real control drops
    // it when an item's last child is deleted on its own.
    virtual void SetHasChildren(TreeItem item, bool hasChildren) = 0;

    // The first top-level item.
    virtual TreeItem Root() = 0;
    virtual TreeItem FirstChild(TreeItem item) = 0;
    virtual TreeItem NextSibling(TreeItem item) = 0;
    virtual TreeItem PreviousSibling(TreeItem item) = 0;
    virtual TreeItem Parent(TreeItem item) = 0;

    // Shows the children. A real control announces an expansion it has not
    // made before to its parent, which lists the item then.
    virtual void Expand(TreeItem item) = 0;
    // Hides the children and then deletes every descendant, in one go and
    // without announcing it; a caret inside moves to the item first. The
    // item keeps its expand button, and its next expansion is announced
    // again (also one made through Expand).
    virtual void CollapseAndDeleteChildren(TreeItem item) = 0;
    // Stops (false) or resumes (true) drawing; resuming redraws the whole
    // control. A real control redraws the rest of the list for every visible
    // item deleted while it draws.
    virtual void SetRedraw(bool redraw) = 0;
    // Moves the caret (kNoTreeItem: none, so that no item is selected).
    virtual void SetCaret(TreeItem item) = 0;
};
