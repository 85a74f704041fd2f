// The multi-select tree over a real tree control (SysTreeView32): it puts
// its own window procedure in front of the control's, hands the control's
// mouse and key messages to the selection rules (CMultiSelectTree) and sends
// the rules' notifications to the control's parent as WM_NOTIFY. It also
// serves the folder tree model as its tree store. The parent hands every
// WM_NOTIFY from the control to OnReflectedNotify first and handles it only
// when that returns true. (Not SetWindowSubclass: under Wine its window
// property costs two server round trips for every message, a quarter of a
// millisecond each, seconds for the item messages of a big folder.)
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <optional>

#include "ui/tree_view.h"
#include "wizard/multi_select_tree.h"
#include "wizard/tree_control.h"
#include "wizard/tree_store.h"

class CMSTreeCtrl final : public ITreeStore, public ITreeControl {
  public:
    CMSTreeCtrl() = default;
    ~CMSTreeCtrl() override;
    CMSTreeCtrl(const CMSTreeCtrl&) = delete;
    CMSTreeCtrl& operator=(const CMSTreeCtrl&) = delete;

    // Takes over control id of dialog; false when there is no such control.
    bool SubclassDlgItem(HWND dialog, int id);
    // Gives the control its own window procedure back.
    void UnsubclassWindow();

    HWND get() const { return view_.get(); }
    // Whether the item shows an expand button.
    bool HasChildren(TreeItem item);
    CTreeView& view() { return view_; }
    CMultiSelectTree& selection() { return rules_; }

    // A WM_NOTIFY of the control at its parent: true when the parent is to
    // handle it as well.
    bool OnReflectedNotify(const NMHDR& header);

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
    TreeItem Caret() override;
    void DefaultKeyDown(std::uint16_t key) override;
    void TakeFocus() override;
    void RedrawAll() override;
    bool HasParentWindow() override;
    bool DragDisabled() override;
    TreePoint DragDistance() override;
    void NotifyParent(const TreeNotify& notify) override;

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Detach(HWND window);
    // The rules' handling of a message; none lets the control handle it.
    std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    TreeHit HitTest(LPARAM lParam);

    CTreeView view_;
    // The control's own procedure, which sees every message ours passes on.
    WNDPROC controlProc_ = nullptr;
    CMultiSelectTree rules_{*this};
    // The key message being handled, for DefaultKeyDown.
    LPARAM keyFlags_ = 0;
};
