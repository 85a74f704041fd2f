// The multi-select tree over the real tree control of page 1002, driven by
// real input: posted mouse messages (their modifier keys in wParam, as the
// platform reports them) and keys through SendInput with the window in the
// foreground, since the key rules read GetKeyState(VK_SHIFT).
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <windowsx.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "settings/resource_ids.h"
#include "ui/dialog.h"
#include "ui/module_state.h"
#include "win32/english_resource_module.h"
#include "win32/message_pump.h"
#include "win32_test_support.h"
#include "wizard/win32/ms_tree_ctrl.h"

namespace {

// The page as the selection page treats the tree: every notification of
// the control is offered to the tree first and recorded when it passes.
class TreePage : public CDialog {
  public:
    TreePage() : CDialog(IDD_SELECTION_PAGE) {}
    CMSTreeCtrl tree;
    std::vector<UINT> received;
    std::vector<HTREEITEM> newItems;

  protected:
    void OnOK() override {}
    void OnCancel() override {}
    std::optional<LRESULT> OnNotify(const NMHDR& header) override {
        if (header.hwndFrom != tree.get()) return std::nullopt;
        if (!tree.OnReflectedNotify(header)) return 0;
        const auto& tree = reinterpret_cast<const NMTREEVIEWW&>(header);
        switch (header.code) {
            case TVN_SELCHANGEDW:
            case TVN_BEGINDRAGW:
                newItems.push_back(tree.itemNew.hItem);
                break;
            case TVN_SELCHANGINGW:
                // The platform announces its own caret moves too; the
                // multi-select tree's comes by mouse.
                if (tree.action != TVC_BYMOUSE) return 0;
                break;
            case TVN_KEYDOWN: {
                // The platform reports every other key (Shift itself too).
                const WORD key = reinterpret_cast<const NMTVKEYDOWN&>(header).wVKey;
                if (key != VK_UP && key != VK_DOWN) return 0;
                break;
            }
            default:
                break;
        }
        received.push_back(header.code);
        return 0;
    }
};

class MSTreeCtrlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&classes);
        ASSERT_TRUE(english_.loaded());
        scope_.emplace(english_.instance());
        ASSERT_TRUE(frame_.Create(nullptr));
        ASSERT_TRUE(page_.Create(frame_.GetSafeHwnd()));
        ::ShowWindow(frame_.GetSafeHwnd(), SW_SHOW);
        ::ShowWindow(page_.GetSafeHwnd(), SW_SHOW);
        ::SetForegroundWindow(frame_.GetSafeHwnd());
        ASSERT_TRUE(page_.tree.SubclassDlgItem(page_.GetSafeHwnd(), IDC_FOLDER_TREE));
        for (const wchar_t* label : {L"A", L"B", L"C", L"D", L"E"})
            items_.push_back(Insert(kNoTreeItem, label));
        folder_ = Insert(kNoTreeItem, L"Folder");
        inner_.push_back(Insert(folder_, L"X"));
        inner_.push_back(Insert(folder_, L"Y"));
        ::SetFocus(page_.tree.get());
        Pump();
        // Taking the focus may have moved the platform's caret.
        page_.received.clear();
        page_.newItems.clear();
    }
    void TearDown() override {
        ReleaseShift();
        page_.DestroyWindow();
        frame_.DestroyWindow();
        scope_.reset();
    }

    TreeItem Insert(TreeItem parent, const wchar_t* label) {
        return page_.tree.InsertItem(parent, ITreeStore::Place::Last, {label, 1, 0, false});
    }
    // Handles every message queued for this thread, and what their handlers
    // queue in turn.
    static void Pump() { EXPECT_TRUE(win32test::PumpPending()) << "the message queue ran empty"; }
    LPARAM PointOn(TreeItem item, int dx = 0) {
        // The item goes in where the rectangle comes out.
        RECT rect{};
        const auto handle = reinterpret_cast<HTREEITEM>(item);
        std::memcpy(&rect, &handle, sizeof handle);
        ::SendMessageW(page_.tree.get(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
        return MAKELPARAM((rect.left + rect.right) / 2 + dx, (rect.top + rect.bottom) / 2);
    }
    void Press(TreeItem item, WPARAM keys = 0) {
        ::PostMessageW(page_.tree.get(), WM_LBUTTONDOWN, MK_LBUTTON | keys, PointOn(item));
    }
    void Release(TreeItem item, WPARAM keys = 0, int dx = 0) {
        ::PostMessageW(page_.tree.get(), WM_LBUTTONUP, keys, PointOn(item, dx));
    }
    void Click(TreeItem item, WPARAM keys = 0) {
        Press(item, keys);
        Release(item, keys);
        Pump();
    }
    void ClickExpandButton(TreeItem item) {
        const LPARAM centre = PointOn(item);
        for (int x = 0; x < GET_X_LPARAM(centre); ++x) {
            TVHITTESTINFO hit{};
            hit.pt = POINT{x, GET_Y_LPARAM(centre)};
            ::SendMessageW(page_.tree.get(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            if ((hit.flags & TVHT_ONITEMBUTTON) == 0) continue;
            const LPARAM at = MAKELPARAM(x, GET_Y_LPARAM(centre));
            ::PostMessageW(page_.tree.get(), WM_LBUTTONDOWN, MK_LBUTTON, at);
            ::PostMessageW(page_.tree.get(), WM_LBUTTONUP, 0, at);
            Pump();
            return;
        }
        ADD_FAILURE() << "no expand button found";
    }
    void RightClick(TreeItem item) {
        ::PostMessageW(page_.tree.get(), WM_RBUTTONDOWN, MK_RBUTTON, PointOn(item));
        ::PostMessageW(page_.tree.get(), WM_RBUTTONUP, 0, PointOn(item));
        Pump();
    }
    static void Key(WORD key, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        ::SendInput(1, &input, sizeof(input));
    }
    void Press(WORD key, bool shift) {
        ::SetForegroundWindow(frame_.GetSafeHwnd());
        ::SetFocus(page_.tree.get());
        if (shift) Key(VK_SHIFT, false);
        Key(key, false);
        Key(key, true);
        if (shift) Key(VK_SHIFT, true);
        Pump();
    }
    static void ReleaseShift() {
        if (::GetKeyState(VK_SHIFT) < 0) Key(VK_SHIFT, true);
    }

    // The labels of the selected visible items, in order.
    std::wstring Selected() {
        std::wstring labels;
        CMultiSelectTree& rules = page_.tree.selection();
        for (TreeItem at = rules.FirstSelected(); at != kNoTreeItem; at = rules.NextSelected(at))
            labels += page_.tree.Label(at);
        return labels;
    }
    std::wstring Caret() {
        const TreeItem caret = page_.tree.Caret();
        return caret == kNoTreeItem ? L"" : page_.tree.Label(caret);
    }
    std::size_t Count(UINT code) const {
        std::size_t count = 0;
        for (UINT c : page_.received) count += c == code ? 1 : 0;
        return count;
    }

    win32test::EnglishResourceModule english_;
    std::optional<CResourceHandleScope> scope_;
    CDialog frame_{IDD_WIZARD_FRAME};
    TreePage page_;
    std::vector<TreeItem> items_;  // A to E
    TreeItem folder_ = kNoTreeItem;
    std::vector<TreeItem> inner_;  // X, Y inside Folder
};

TEST_F(MSTreeCtrlTest, ClickShiftClickAndControlClickSelectAsInAFileList) {
    Click(items_[0]);
    EXPECT_EQ(Selected(), L"A");
    Click(items_[2], MK_SHIFT);
    EXPECT_EQ(Selected(), L"ABC");
    EXPECT_EQ(Caret(), L"C");
    Click(items_[1], MK_SHIFT);  // the anchor stays on A
    EXPECT_EQ(Selected(), L"AB");
    // Each click applied is announced once, by the tree's own notification.
    EXPECT_EQ(Count(TVN_SELCHANGEDW), 3u);
    ASSERT_EQ(page_.newItems.size(), 3u);
    EXPECT_EQ(page_.newItems.back(), reinterpret_cast<HTREEITEM>(items_[1]));

    Click(items_[0]);
    Click(items_[2], MK_CONTROL);
    EXPECT_EQ(Selected(), L"AC");
    Click(items_[0], MK_CONTROL);
    EXPECT_EQ(Selected(), L"C");
    EXPECT_EQ(Caret(), L"C");
    EXPECT_EQ(Count(TVN_SELCHANGINGW), 2u) << "announced before each Ctrl+click";
    // Shift decides when both are held; the anchor is still A, where the
    // plain click left it.
    Click(items_[4], MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(Selected(), L"ABCDE");
    EXPECT_EQ(Caret(), L"E");
}

TEST_F(MSTreeCtrlTest, APressOnASelectedItemSelectsItAloneUnlessItBecomesADrag) {
    Click(items_[0]);
    Click(items_[2], MK_SHIFT);
    ASSERT_EQ(Selected(), L"ABC");
    Click(items_[1]);
    EXPECT_EQ(Selected(), L"B");

    Click(items_[0]);
    Click(items_[2], MK_SHIFT);
    const int distance = 4 * ::GetSystemMetrics(SM_CXDRAG) + 8;
    Press(items_[1]);
    ::PostMessageW(page_.tree.get(), WM_MOUSEMOVE, MK_LBUTTON, PointOn(items_[1], distance));
    Release(items_[1], 0, distance);
    Pump();
    EXPECT_EQ(Selected(), L"ABC");
    EXPECT_EQ(Count(TVN_BEGINDRAGW), 1u);
    EXPECT_EQ(page_.newItems.back(), reinterpret_cast<HTREEITEM>(items_[1]));
}

TEST_F(MSTreeCtrlTest, ARightClickMovesTheSelectionOnlyWhileAtMostOneItemIsSelected) {
    Click(items_[0]);
    Click(items_[1], MK_CONTROL);
    RightClick(items_[3]);
    EXPECT_EQ(Selected(), L"AB");

    Click(items_[0]);
    RightClick(items_[3]);
    EXPECT_EQ(Selected(), L"D");
    EXPECT_EQ(Caret(), L"D");
}

TEST_F(MSTreeCtrlTest, CollapsingABranchDeselectsEverythingInside) {
    page_.tree.Expand(folder_);
    Pump();
    Click(inner_[0]);
    Click(inner_[1], MK_CONTROL);
    Click(items_[4], MK_CONTROL);
    ASSERT_EQ(Selected(), L"EXY");
    // The user's collapse: a click on the branch's expand button.
    ClickExpandButton(folder_);
    EXPECT_FALSE(page_.tree.IsSelected(inner_[0]));
    EXPECT_FALSE(page_.tree.IsSelected(inner_[1]));
    EXPECT_EQ(Selected(), L"E");
    EXPECT_GE(Count(TVN_ITEMEXPANDINGW), 2u) << "the parent still hears of it";
}

TEST_F(MSTreeCtrlTest, ShiftWithArrowAndPageKeysSelectsRangesFromTheAnchor) {
    Click(items_[1]);
    Press(VK_DOWN, true);
    Press(VK_DOWN, true);
    EXPECT_EQ(Selected(), L"BCD");
    EXPECT_EQ(Caret(), L"D");
    Press(VK_UP, true);
    EXPECT_EQ(Selected(), L"BC");
    EXPECT_EQ(Count(TVN_KEYDOWN), 3u) << "each Shift+arrow is reported to the parent";

    // A plain arrow leaves one item: the platform's caret moves alone.
    Press(VK_DOWN, false);
    EXPECT_EQ(Selected(), L"D");
    // The anchor moved with it: Shift+Page Up selects from D to the top.
    Press(VK_PRIOR, true);
    EXPECT_EQ(Caret(), L"A");
    EXPECT_EQ(Selected(), L"ABCD");
    Press(VK_NEXT, false);
    EXPECT_EQ(Selected(), Caret());
    ReleaseShift();
}

TEST_F(MSTreeCtrlTest, HomeAndEndKeepThePlatformsBehaviourAndLeaveTheOtherSelection) {
    Click(items_[0]);
    Click(items_[2], MK_CONTROL);
    ASSERT_EQ(Selected(), L"AC");
    // The caret and its flag move; A keeps its selection.
    Press(VK_END, false);
    EXPECT_EQ(Caret(), L"Folder");
    EXPECT_EQ(Selected(), L"AFolder");
    Press(VK_HOME, false);
    EXPECT_EQ(Caret(), L"A");
    EXPECT_EQ(Selected(), L"A");
}

TEST_F(MSTreeCtrlTest, ShiftDownOnTheLastVisibleItemOnlyReportsTheKey) {
    Click(folder_);
    const std::size_t changes = Count(TVN_SELCHANGEDW);
    Press(VK_DOWN, true);
    EXPECT_EQ(Count(TVN_KEYDOWN), 1u);
    EXPECT_EQ(Count(TVN_SELCHANGEDW), changes);
    EXPECT_EQ(Selected(), L"Folder");
    ReleaseShift();
}

}  // namespace
