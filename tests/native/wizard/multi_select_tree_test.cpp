/*
 * Drives the selection rules of CMultiSelectTree against a FakeTree, so clicks, keys and collapses
 * can be checked without a real control. A shared fixture builds a small tree, feeds the fake's
 * selection-change and expand callbacks back into the rules, and turns short strings into press
 * and release pairs. The tests then read back the selection, the caret, the anchor and the
 * notifications the fake recorded. Selection, caret and anchor carry over from one action to the
 * next, so table-driven tests build a fresh tree for each row, and tests that check notifications
 * clear the list after their setup clicks.
 */
#include "wizard/multi_select_tree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "wizard/fake/fake_tree.h"

namespace {

using Labels = std::vector<std::wstring>;

// A
// B      (B1, B2 inside; collapsed unless a test expands it)
// C
// D
// E
struct SelectionTree {
    // The items go in before the callbacks are set, so building the tree does not reach the rules.
    // Both callbacks capture this, so a SelectionTree must stay where it was constructed: a copy
    // would still call into the first object.
    SelectionTree() : rules(tree) {
        for (const wchar_t* label : {L"A", L"B", L"C", L"D", L"E"}) Add(kNoTreeItem, label);
        // B has to be in the map already, because operator[] would quietly create an empty handle
        // for a label it does not know.
        Add(item[L"B"], L"B1");
        Add(item[L"B"], L"B2");
        // Gives C a data value of its own, so a test can tell that a notification carries the
        // item's data.
        tree.SetData(item[L"C"], 0xC0C0);
        tree.onSelChanged = [this] { return rules.OnSelChanged(); };
        // The fake says whether the item expands, while the rules want to know whether it
        // collapses, hence the negation. The result of OnItemExpanding is dropped here;
        // CollapsingWalksTheWholeBranchAndNothingOutsideIt calls it directly to check it.
        tree.onItemExpanding = [this](TreeItem at, bool expand) {
            rules.OnItemExpanding(at, !expand);
        };
    }
    // Labels are the keys of the map, so they must be unique across the whole tree, not just under
    // one parent: a second use would replace the first handle.
    void Add(TreeItem parent, const std::wstring& label) {
        item[label] = tree.InsertItem(parent, ITreeStore::Place::Last, {label, 0, 0, false});
    }

    // A click as the binding forwards it; "^" holds Ctrl, "+" holds Shift.
    void Click(const std::wstring& action, TreePoint at = {10, 10}) {
        MouseKeys keys;
        // Consumes the prefix characters in either order. For "^+C" both modifiers are set, i ends
        // at 2 and the label is "C".
        std::size_t i = 0;
        for (; i < action.size() && (action[i] == L'^' || action[i] == L'+'); ++i)
            (action[i] == L'^' ? keys.control : keys.shift) = true;
        // at() throws on a mistyped label, where operator[] would click on an empty handle.
        const TreeItem target = item.at(action.substr(i));
        // False from the press means the rules dealt with it and the platform must not; true lets
        // the message go on. Press and release share one point and no move comes between them, so
        // a click made here does not start a drag.
        EXPECT_FALSE(rules.OnLButtonDown({target, true}, keys, at));
        EXPECT_TRUE(rules.OnLButtonUp(keys, at));
    }
    void Clicks(const std::vector<std::wstring>& actions) {
        for (const auto& a : actions) Click(a);
    }
    // Walks the selection through the rules' own queries, so the labels come in tree order
    // whatever the click order, and selected items inside a collapsed branch are missing. Tests
    // that care about hidden flags ask tree.IsSelected instead.
    Labels Selected() {
        Labels labels;
        for (TreeItem at = rules.FirstSelected(); at != kNoTreeItem; at = rules.NextSelected(at))
            labels.push_back(tree.Label(at));
        return labels;
    }
    std::wstring CaretLabel() {
        return tree.Caret() == kNoTreeItem ? L"(none)" : tree.Label(tree.Caret());
    }
    // Builds the item description a notification should hold. The caller passes the selected state
    // because a notification records it as it was at that moment, which may differ from the tree's
    // state by the time of the check; the data is read from the tree.
    TreeItemInfo Info(const wchar_t* label, bool selected) {
        return {item[label], selected ? FakeTree::kSelectedState : 0u,
                tree.Describe(item[label]).data};
    }

    // Must stay declared before rules: members are initialised in declaration order, and the
    // constructor hands tree to rules.
    FakeTree tree;
    CMultiSelectTree rules;
    std::map<std::wstring, TreeItem> item;
};

// Inheriting from SelectionTree gives test bodies direct use of Click, tree and rules, while loops
// can still create separate SelectionTree objects without the test framework.
class MultiSelectTreeTest : public ::testing::Test, public SelectionTree {};

// Shift ranges run from the anchor, which a Ctrl-click sets only when there is none. After A, ^C
// the anchor is still A, so +E selects A to E; after ^B, ^D it is B, so +E selects B to E. A range
// replaces the previous one, so A, +C, +B shrinks to A and B.
TEST_F(MultiSelectTreeTest, ClicksSelectAsInAFileList) {
    const struct {
        std::vector<std::wstring> clicks;
        bool expandB;
        Labels selected;
        // The caret is not always the last item clicked: in A, ^C, ^A the last click deselects A
        // and the caret ends on C, which is still selected. With nothing left selected, as in B,
        // ^B, it stays on B.
        std::wstring caret;
    } cases[] = {
        {{L"A", L"+C"}, false, {L"A", L"B", L"C"}, L"C"},
        {{L"A", L"+C", L"+B"}, false, {L"A", L"B"}, L"B"},
        {{L"C", L"+A"}, false, {L"A", L"B", L"C"}, L"A"},
        {{L"A", L"^C", L"^A"}, false, {L"C"}, L"C"},
        {{L"A", L"^C", L"^E"}, false, {L"A", L"C", L"E"}, L"E"},
        {{L"A", L"^C", L"+E"}, false, {L"A", L"B", L"C", L"D", L"E"}, L"E"},
        {{L"^B", L"^D", L"+E"}, false, {L"B", L"C", L"D", L"E"}, L"E"},
        {{L"A", L"^+C"}, false, {L"A", L"B", L"C"}, L"C"},
        {{L"B", L"^B"}, false, {}, L"B"},
        {{L"A", L"+C", L"D"}, false, {L"D"}, L"D"},
        {{L"A", L"+B2"}, true, {L"A", L"B", L"B1", L"B2"}, L"B2"},
        {{L"B1", L"+D"}, true, {L"B1", L"B2", L"C", L"D"}, L"D"},
        // Nothing to extend from yet: the clicked item alone.
        {{L"+C"}, false, {L"C"}, L"C"},
        {{L"+C", L"+E"}, false, {L"C", L"D", L"E"}, L"E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.clicks));
        SelectionTree t;
        if (c.expandB) t.tree.UserExpand(t.item[L"B"]);
        t.Clicks(c.clicks);
        EXPECT_EQ(t.Selected(), c.selected);
        EXPECT_EQ(t.CaretLabel(), c.caret);
        EXPECT_EQ(t.rules.SelectedCount(), c.selected.size());
    }
}

// Moving the caret inside a click makes the fake call OnSelChanged, which the rules answer so that
// it is not forwarded. The parent therefore sees the single notification the rules send, not a
// second one from the platform.
TEST_F(MultiSelectTreeTest, AClickAnnouncesOneChangeAndKeepsThePlatformsOwn) {
    Click(L"A");
    tree.notifications.clear();
    const int forwarded = tree.forwardedSelChanges;
    Click(L"C");
    ASSERT_EQ(tree.notifications.size(), 1u);
    const TreeNotify& changed = tree.notifications[0];
    EXPECT_EQ(changed.code, TreeNotification::SelChanged);
    EXPECT_EQ(changed.action, 0u);
    EXPECT_EQ(changed.newItem, Info(L"C", true));
    EXPECT_EQ(changed.newItem.data, 0xC0C0u);
    // A is no longer selected by now, so the old item must have been captured before the flags
    // changed.
    EXPECT_EQ(changed.oldItem, Info(L"A", true)) << "the old caret as it was before the change";
    EXPECT_EQ(tree.forwardedSelChanges, forwarded) << "the caret move inside the click stays quiet";
    // The suppression lasts only as long as the click: a later change coming from the platform
    // passes again.
    EXPECT_TRUE(rules.OnSelChanged());
}

// Unlike a plain click, a Ctrl-click sends a pair: SelChanging shows C before its flag is set,
// SelChanged shows it after. Neither names an old item.
TEST_F(MultiSelectTreeTest, ACtrlClickAnnouncesTheChangeBeforeAndAfter) {
    Click(L"A");
    tree.notifications.clear();
    Click(L"^C", {31, 47});
    ASSERT_EQ(tree.notifications.size(), 2u);
    const TreeNotify& changing = tree.notifications[0];
    EXPECT_EQ(changing.code, TreeNotification::SelChanging);
    EXPECT_EQ(changing.action, 1u);
    EXPECT_EQ(changing.newItem, Info(L"C", false));
    EXPECT_EQ(changing.oldItem, TreeItemInfo{});
    EXPECT_EQ(changing.point, (TreePoint{31, 47}));
    const TreeNotify& changed = tree.notifications[1];
    EXPECT_EQ(changed.code, TreeNotification::SelChanged);
    EXPECT_EQ(changed.newItem, Info(L"C", true));
    EXPECT_EQ(changed.oldItem, TreeItemInfo{});
}

// A plain press on a selected item cannot deselect the others at once, or a multiple selection
// could never be dragged. The item is kept as pending, and the release selects it alone unless a
// drag came first. Starting from (10, 10), a move to (14, 14) is no drag while 5 along one axis in
// either direction is, so each axis is measured by itself.
TEST_F(MultiSelectTreeTest, APressOnASelectedItemSelectsItAloneAtTheReleaseUnlessItDrags) {
    const struct {
        TreePoint move;
        bool hasParent;
        bool dragDisabled;
        bool drags;
        // Without a parent window or with dragging disabled, the move still clears the pending
        // item and the selection survives the release, but BeginDrag is not sent.
        bool announcesDrag;
    } cases[] = {
        {{10, 10}, true, false, false, false}, {{14, 14}, true, false, false, false},
        {{15, 10}, true, false, true, true},   {{10, 5}, true, false, true, true},
        {{10, 15}, false, false, true, false}, {{10, 15}, true, true, true, false},
    };
    for (const auto& c : cases) {
        SelectionTree t;
        t.tree.hasParentWindow = c.hasParent;
        t.tree.dragDisabled = c.dragDisabled;
        t.Clicks({L"A", L"^B", L"^C"});
        t.tree.notifications.clear();
        const MouseKeys none;
        EXPECT_FALSE(t.rules.OnLButtonDown({t.item[L"B"], true}, none, {10, 10}));
        EXPECT_EQ(t.rules.pendingItem(), t.item[L"B"]);
        EXPECT_TRUE(t.tree.notifications.empty()) << "nothing changes at the press";
        EXPECT_TRUE(t.rules.OnMouseMove(c.move));
        // Once the drag starts, the pending item is gone, which is why the release below leaves
        // all three selected.
        EXPECT_EQ(t.rules.pendingItem(), c.drags ? kNoTreeItem : t.item[L"B"]);
        EXPECT_TRUE(t.rules.OnLButtonUp(none, c.move));
        EXPECT_EQ(t.Selected(), c.drags ? (Labels{L"A", L"B", L"C"}) : (Labels{L"B"}));
        if (c.announcesDrag) {
            ASSERT_EQ(t.tree.notifications.size(), 1u);
            EXPECT_EQ(t.tree.notifications[0].code, TreeNotification::BeginDrag);
            EXPECT_EQ(t.tree.notifications[0].newItem.item, t.item[L"B"]);
            EXPECT_EQ(t.tree.notifications[0].point, c.move);
        } else {
            // Without a drag, the release can announce its own selection change, so only the
            // absence of BeginDrag is checked.
            for (const auto& n : t.tree.notifications)
                EXPECT_NE(n.code, TreeNotification::BeginDrag);
        }
    }
}

TEST_F(MultiSelectTreeTest, APressAwayFromAnItemGoesToThePlatform) {
    Click(L"A");
    tree.notifications.clear();
    // The flag beside the item decides: B is named here, but the press is not on it, so the rules
    // leave it to the platform just like a press on empty space.
    EXPECT_TRUE(rules.OnLButtonDown({item[L"B"], false}, {}, {2, 20}));
    EXPECT_TRUE(rules.OnLButtonDown({kNoTreeItem, false}, {}, {2, 200}));
    EXPECT_EQ(rules.pendingItem(), kNoTreeItem);
    EXPECT_TRUE(tree.notifications.empty());
    EXPECT_EQ(Selected(), (Labels{L"A"}));
    EXPECT_EQ(tree.focusRequests, 1) << "only the click on A took the focus";
}

TEST_F(MultiSelectTreeTest, CollapsingDeselectsTheBranchAndForgetsItsAnchor) {
    tree.UserExpand(item[L"B"]);
    Clicks({L"B1", L"^B2", L"^D"});
    tree.UserCollapse(item[L"B"]);
    // Asked of the tree directly, because Selected() would skip these hidden items even if their
    // flags were still set.
    EXPECT_FALSE(tree.IsSelected(item[L"B1"]));
    EXPECT_FALSE(tree.IsSelected(item[L"B2"]));
    EXPECT_EQ(rules.FirstSelected(), item[L"D"]);
    EXPECT_EQ(rules.anchorItem(), kNoTreeItem);

    // The next range starts at the caret instead of the forgotten anchor.
    Click(L"+C");
    EXPECT_EQ(Selected(), (Labels{L"C", L"D"}));
    // Same again with a range: B2 is the anchor and the caret ends on D, outside the branch. The
    // collapse takes only the anchor, so +E runs from D and does not reach back to B.
    tree.UserExpand(item[L"B"]);
    Clicks({L"B2", L"+D"});
    tree.UserCollapse(item[L"B"]);
    Click(L"+E");
    EXPECT_EQ(Selected(), (Labels{L"D", L"E"}));
}

TEST_F(MultiSelectTreeTest, ABranchItsParentDeletesStillTakesTheAnchorAndThePressAway) {
    // The page deletes what a collapse hides: the flags inside are left to
    // go with their items, the anchor and a pending press inside are not.
    rules.SetCollapsedBranchesDeleted(true);
    tree.UserExpand(item[L"B"]);
    Clicks({L"D", L"B1", L"^B2"});
    // B2 is already selected, so this press only makes it pending; the collapse then comes before
    // the release.
    EXPECT_FALSE(rules.OnLButtonDown({item[L"B2"], true}, {}, {10, 10}));
    ASSERT_EQ(rules.pendingItem(), item[L"B2"]);
    tree.UserCollapse(item[L"B"]);
    EXPECT_EQ(rules.anchorItem(), kNoTreeItem);
    EXPECT_EQ(rules.pendingItem(), kNoTreeItem);
    EXPECT_TRUE(tree.IsSelected(item[L"B1"])) << "left for the deletion";
    // B is selected because the caret was on B2 and moved up to B when the branch closed.
    EXPECT_EQ(Selected(), (Labels{L"B"})) << "the hidden flags are not found";
    EXPECT_TRUE(rules.OnLButtonUp({}, {10, 10}));
    EXPECT_EQ(Selected(), (Labels{L"B"})) << "the release applies nothing";
}

TEST_F(MultiSelectTreeTest, ACollapseAroundTheCaretLeavesTheCaretOnTheCollapsedItem) {
    tree.UserExpand(item[L"B"]);
    // The anchor is A, outside the branch, and the caret is B2, inside it, so the collapse has to
    // move one and keep the other.
    Clicks({L"A", L"^B2"});
    tree.UserCollapse(item[L"B"]);
    EXPECT_EQ(CaretLabel(), L"B");
    EXPECT_EQ(Selected(), (Labels{L"A", L"B"}));
    Click(L"+D");
    EXPECT_EQ(Selected(), (Labels{L"A", L"B", L"C", L"D"})) << "A is still the anchor";
}

// B1a1 lies three levels below B, and B2 and B3 follow that deep branch. The walk has to go down,
// climb back up to the remaining siblings and stop before C, the item after B.
TEST_F(MultiSelectTreeTest, CollapsingWalksTheWholeBranchAndNothingOutsideIt) {
    Add(item[L"B1"], L"B1a");
    Add(item[L"B1a"], L"B1a1");
    Add(item[L"B"], L"B3");
    // Flags are set on the tree itself, without clicks, so no caret or anchor plays a part.
    for (const wchar_t* at : {L"B1", L"B1a", L"B1a1", L"B2", L"B3", L"C", L"A"})
        tree.SetSelected(item[at], true);
    EXPECT_TRUE(rules.OnItemExpanding(item[L"B"], true));
    for (const wchar_t* at : {L"B1", L"B1a", L"B1a1", L"B2", L"B3"})
        EXPECT_FALSE(tree.IsSelected(item[at])) << at;
    EXPECT_TRUE(tree.IsSelected(item[L"A"]));
    EXPECT_TRUE(tree.IsSelected(item[L"C"]));
    EXPECT_TRUE(rules.OnItemExpanding(item[L"B"], false)) << "expansion reaches the parent";
}

TEST_F(MultiSelectTreeTest, ARightClickMovesTheCaretOnlyWithAtMostOneSelected) {
    Clicks({L"A", L"^C"});
    // With two items selected, a right-click even on an unselected item changes nothing, so the
    // multiple selection is still there afterwards.
    EXPECT_TRUE(rules.OnRButtonDown({item[L"E"], true}));
    EXPECT_EQ(Selected(), (Labels{L"A", L"C"}));
    EXPECT_EQ(CaretLabel(), L"C");

    Click(L"A");
    const int forwarded = tree.forwardedSelChanges;
    // With one item selected, the caret move is not made quietly as in a left click: the
    // platform's own change is forwarded, once.
    EXPECT_TRUE(rules.OnRButtonDown({item[L"D"], true}));
    EXPECT_EQ(Selected(), (Labels{L"D"}));
    EXPECT_EQ(CaretLabel(), L"D");
    EXPECT_EQ(tree.forwardedSelChanges, forwarded + 1) << "the platform reports the change";

    EXPECT_TRUE(rules.OnRButtonDown({item[L"B"], false}));
    EXPECT_EQ(CaretLabel(), L"D");
}

// The key starts from the caret, not from the edge of the selection: after A, +C, Down goes to D.
// On the last or first item there is nowhere to go, so the key is not passed on and the selection
// stays. A page in the fake is three rows here, so Page Down on A lands on D and Page Up on E
// lands on B.
TEST_F(MultiSelectTreeTest, ArrowsAndPagesWithoutShiftLeaveOneItemAndMoveTheAnchor) {
    const struct {
        std::vector<std::wstring> clicks;
        std::uint16_t key;
        Labels selected;
        std::wstring caret;
        bool passed;
    } cases[] = {
        {{L"A", L"^B", L"^C"}, CMultiSelectTree::kKeyDown, {L"D"}, L"D", true},
        {{L"A", L"^B", L"^C"}, CMultiSelectTree::kKeyUp, {L"B"}, L"B", true},
        {{L"E"}, CMultiSelectTree::kKeyDown, {L"E"}, L"E", false},
        {{L"A"}, CMultiSelectTree::kKeyUp, {L"A"}, L"A", false},
        {{L"A", L"+C"}, CMultiSelectTree::kKeyDown, {L"D"}, L"D", true},
        {{L"A"}, CMultiSelectTree::kKeyPageDown, {L"D"}, L"D", true},
        {{L"A", L"^E"}, CMultiSelectTree::kKeyPageUp, {L"B"}, L"B", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.clicks) + " key " + std::to_string(c.key));
        SelectionTree t;
        t.Clicks(c.clicks);
        t.rules.OnKeyDown(c.key, false);
        EXPECT_EQ(t.Selected(), c.selected);
        EXPECT_EQ(t.CaretLabel(), c.caret);
        // The anchor follows the caret, so a later Shift range would start at the new item.
        EXPECT_EQ(t.rules.anchorItem(), t.item[c.caret]);
        EXPECT_EQ(t.tree.keysPassed.size(), c.passed ? 1u : 0u);
    }
}

// Shift with an arrow is handled entirely by the rules. Since the platform does not get the key,
// they announce KeyDown themselves, after the SelChanged for the new caret.
TEST_F(MultiSelectTreeTest, ShiftArrowsGrowAndShrinkTheRangeFromTheAnchor) {
    Click(L"B");
    tree.notifications.clear();
    rules.OnKeyDown(CMultiSelectTree::kKeyDown, true);
    EXPECT_EQ(Selected(), (Labels{L"B", L"C"}));
    ASSERT_EQ(tree.notifications.size(), 2u);
    EXPECT_EQ(tree.notifications[0].code, TreeNotification::SelChanged);
    EXPECT_EQ(tree.notifications[0].newItem, Info(L"C", true));
    EXPECT_EQ(tree.notifications[0].oldItem.item, item[L"B"]);
    EXPECT_EQ(tree.notifications[1].code, TreeNotification::KeyDown);
    EXPECT_EQ(tree.notifications[1].key, CMultiSelectTree::kKeyDown);

    rules.OnKeyDown(CMultiSelectTree::kKeyDown, true);
    EXPECT_EQ(Selected(), (Labels{L"B", L"C", L"D"}));
    // Three steps up from D pass C and B and end on A: the range shrinks to the anchor B, then
    // grows on its other side, leaving A and B.
    rules.OnKeyDown(CMultiSelectTree::kKeyUp, true);
    rules.OnKeyDown(CMultiSelectTree::kKeyUp, true);
    rules.OnKeyDown(CMultiSelectTree::kKeyUp, true);
    EXPECT_EQ(Selected(), (Labels{L"A", L"B"}));
    EXPECT_EQ(CaretLabel(), L"A");
    EXPECT_EQ(rules.anchorItem(), item[L"B"]);
    EXPECT_TRUE(tree.keysPassed.empty()) << "the platform never sees them";
    EXPECT_EQ(tree.forwardedSelChanges, 0) << "every caret move happened inside the rules";
}

// With no row below E the range cannot grow, so no SelChanged is sent, but the parent still hears
// of the key.
TEST_F(MultiSelectTreeTest, ShiftDownOnTheLastItemOnlyAnnouncesTheKey) {
    Clicks({L"C", L"+E"});
    tree.notifications.clear();
    rules.OnKeyDown(CMultiSelectTree::kKeyDown, true);
    ASSERT_EQ(tree.notifications.size(), 1u);
    EXPECT_EQ(tree.notifications[0].code, TreeNotification::KeyDown);
    EXPECT_EQ(tree.notifications[0].key, CMultiSelectTree::kKeyDown);
    EXPECT_EQ(Selected(), (Labels{L"C", L"D", L"E"}));
}

// Page keys do go to the platform, unlike Shift with an arrow, so the rules send only SelChanged
// and no KeyDown of their own. The range is then drawn from the anchor to wherever the caret
// landed.
TEST_F(MultiSelectTreeTest, ShiftPagesSelectFromTheAnchorToTheNewCaret) {
    Click(L"A");
    tree.notifications.clear();
    rules.OnKeyDown(CMultiSelectTree::kKeyPageDown, true);
    EXPECT_EQ(Selected(), (Labels{L"A", L"B", L"C", L"D"}));
    EXPECT_EQ(CaretLabel(), L"D");
    ASSERT_EQ(tree.notifications.size(), 1u);
    EXPECT_EQ(tree.notifications[0].code, TreeNotification::SelChanged);
    EXPECT_EQ(tree.notifications[0].newItem, Info(L"D", true));
    EXPECT_EQ(tree.notifications[0].oldItem.item, item[L"A"]);
    EXPECT_EQ(tree.keysPassed, (std::vector<std::uint16_t>{CMultiSelectTree::kKeyPageDown}));

    // Fewer than three rows remain below D, so the caret stops on E. Page Up then goes from E to
    // B, and the range from the anchor A shrinks to A and B.
    rules.OnKeyDown(CMultiSelectTree::kKeyPageDown, true);
    EXPECT_EQ(Selected(), (Labels{L"A", L"B", L"C", L"D", L"E"}));
    rules.OnKeyDown(CMultiSelectTree::kKeyPageUp, true);
    EXPECT_EQ(Selected(), (Labels{L"A", L"B"}));
    EXPECT_EQ(rules.anchorItem(), item[L"A"]);
}

TEST_F(MultiSelectTreeTest, ShiftKeysWithoutAnAnchorRangeFromTheCaret) {
    // The platform moved the caret itself (as when the tree takes the
    // focus): there is no anchor, and the range starts at the caret.
    const struct {
        const wchar_t* caret;
        std::vector<std::uint16_t> keys;
        Labels selected;
        const wchar_t* newCaret;
    } cases[] = {
        {L"A", {CMultiSelectTree::kKeyDown, CMultiSelectTree::kKeyDown}, {L"A", L"B", L"C"}, L"C"},
        {L"D", {CMultiSelectTree::kKeyUp}, {L"C", L"D"}, L"C"},
        {L"A", {CMultiSelectTree::kKeyPageDown}, {L"A", L"B", L"C", L"D"}, L"D"},
        {L"E", {CMultiSelectTree::kKeyPageUp}, {L"B", L"C", L"D", L"E"}, L"B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.caret) + L" then " + std::to_wstring(c.keys.size()) +
                     L" key(s) " + std::to_wstring(c.keys.front()));
        SelectionTree t;
        // Moves the caret on the tree without a click, which leaves the rules without an anchor.
        t.tree.SetCaret(t.item[c.caret]);
        ASSERT_EQ(t.rules.anchorItem(), kNoTreeItem);
        for (std::uint16_t key : c.keys) t.rules.OnKeyDown(key, true);
        EXPECT_EQ(t.Selected(), c.selected);
        EXPECT_EQ(t.CaretLabel(), c.newCaret);
        // The first key makes the old caret the anchor. In the first row A stays the anchor for
        // the second Down, giving A to C; without that, the range would restart at B.
        EXPECT_EQ(t.rules.anchorItem(), t.item[c.caret]);
    }
}

TEST_F(MultiSelectTreeTest, AfterACollapseTookTheAnchorShiftKeysRangeFromTheCollapsedItem) {
    tree.UserExpand(item[L"B"]);
    Click(L"B2");
    tree.UserCollapse(item[L"B"]);
    ASSERT_EQ(rules.anchorItem(), kNoTreeItem);
    ASSERT_EQ(CaretLabel(), L"B");
    rules.OnKeyDown(CMultiSelectTree::kKeyDown, true);
    rules.OnKeyDown(CMultiSelectTree::kKeyDown, true);
    EXPECT_EQ(Selected(), (Labels{L"B", L"C", L"D"}));
    // Page Up goes three rows from D to A. The anchor is now B, so the range turns round and
    // covers A and B.
    rules.OnKeyDown(CMultiSelectTree::kKeyPageUp, true);
    EXPECT_EQ(Selected(), (Labels{L"A", L"B"}));
}

// For keys other than arrows up and down and pages, the platform moves the caret and its selected
// flag, and the rules add nothing: B keeps its own flag throughout.
TEST_F(MultiSelectTreeTest, OtherKeysKeepThePlatformsBehaviour) {
    const std::uint16_t home = 0x24, end = 0x23, left = 0x25, right = 0x27;
    Clicks({L"B", L"^D"});
    const int forwarded = tree.forwardedSelChanges;
    rules.OnKeyDown(home, false);
    EXPECT_EQ(Selected(), (Labels{L"A", L"B"})) << "the caret took its flag from D to A";
    EXPECT_EQ(tree.forwardedSelChanges, forwarded + 1);
    // Shift makes no difference to End: the flag moves from A to E and no range is drawn.
    rules.OnKeyDown(end, true);
    EXPECT_EQ(Selected(), (Labels{L"B", L"E"}));
    rules.OnKeyDown(0x58, false);
    EXPECT_EQ(tree.keysPassed, (std::vector<std::uint16_t>{home, end, 0x58}));
    EXPECT_EQ(rules.anchorItem(), item[L"B"]) << "only the arrow and page keys move the anchor";

    Click(L"B");
    // The first Right opens B, the second steps into B1, and Left returns to B. None of these
    // touches the anchor set by the click.
    rules.OnKeyDown(right, false);
    EXPECT_TRUE(tree.IsExpanded(item[L"B"]));
    rules.OnKeyDown(right, false);
    EXPECT_EQ(CaretLabel(), L"B1");
    rules.OnKeyDown(left, false);
    EXPECT_EQ(CaretLabel(), L"B");
    EXPECT_EQ(rules.anchorItem(), item[L"B"]);
}

TEST_F(MultiSelectTreeTest, QueriesSeeOnlyVisibleItemsAndDeselectingAnnouncesNothing) {
    tree.SetSelected(item[L"B1"], true);  // inside the collapsed B
    tree.SetSelected(item[L"C"], true);
    tree.SetSelected(item[L"E"], true);
    EXPECT_EQ(rules.FirstSelected(), item[L"C"]);
    EXPECT_EQ(rules.NextSelected(item[L"C"]), item[L"E"]);
    EXPECT_EQ(rules.NextSelected(item[L"E"]), kNoTreeItem);
    EXPECT_EQ(rules.SelectedCount(), 2u);
    rules.DeselectAll();
    EXPECT_EQ(rules.FirstSelected(), kNoTreeItem);
    // DeselectAll reaches only visible items, so the flag inside the collapsed branch stays.
    EXPECT_TRUE(tree.IsSelected(item[L"B1"]));
    EXPECT_TRUE(tree.notifications.empty());
    // The sum covers both forwarded and suppressed changes, so the caret did not move at all.
    EXPECT_EQ(tree.forwardedSelChanges + tree.keptSelChanges, 0);
}

TEST_F(MultiSelectTreeTest, SelectRangeWritesOnlyChangedFlagsAndNeedsAVisibleItem) {
    // The first argument is the anchor and the second is the item that gets the caret. The anchor
    // may lie below the item: D to B selects the same rows as B to D, with the caret on B.
    EXPECT_TRUE(rules.SelectRange(item[L"D"], item[L"B"]));
    EXPECT_EQ(Selected(), (Labels{L"B", L"C", L"D"}));
    EXPECT_EQ(CaretLabel(), L"B");
    const int writes = tree.selectionWrites;
    EXPECT_TRUE(rules.SelectRange(item[L"D"], item[L"B"]));
    // Repeating a range writes nothing, because flags that already have the right value are left
    // alone.
    EXPECT_EQ(tree.selectionWrites, writes);

    EXPECT_TRUE(rules.SelectRange(item[L"C"], item[L"C"]));
    EXPECT_EQ(Selected(), (Labels{L"C"}));

    // A hidden target makes the call fail before any flag is changed, so C is still selected.
    EXPECT_FALSE(rules.SelectRange(item[L"A"], item[L"B2"])) << "B2 is hidden";
    EXPECT_EQ(Selected(), (Labels{L"C"}));
    // A hidden anchor bounds nothing: the item alone.
    EXPECT_TRUE(rules.SelectRange(item[L"B1"], item[L"D"]));
    EXPECT_EQ(Selected(), (Labels{L"D"}));
}

TEST_F(MultiSelectTreeTest, FocusChangesRedrawTheWholeControl) {
    // Each call redraws, with no merging of repeated ones, and returns true so the platform also
    // handles the focus change.
    EXPECT_TRUE(rules.OnFocusChanged());
    EXPECT_TRUE(rules.OnFocusChanged());
    EXPECT_EQ(tree.redraws, 2);
}

}  // namespace
