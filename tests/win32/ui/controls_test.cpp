// The control wrappers over the real controls of the file selection and
// printer settings pages (templates 1002 and 1003 of the en-US resource
// module) and a progress bar: what they write, they read back.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "settings/resource_ids.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/gdi_handles.h"
#include "ui/list_view.h"
#include "ui/module_state.h"
#include "ui/progress_bar.h"
#include "ui/tree_view.h"
#include "win32/english_resource_module.h"
#include "win32_test_support.h"

namespace {

// Each test gets a fresh frame and page, because gtest builds a new fixture for every test, so
// rows, items and selections never carry over. SetUp goes from the resource module to the scope,
// the frame and the page, each needing the one before. The tests then wrap the page's controls by
// their ids.
class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The control classes must be registered before a template that names them is created, or
        // creating the dialog fails.
        INITCOMMONCONTROLSEX classes{
            sizeof(classes), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&classes);
        // A failed ASSERT here leaves SetUp at once and skips the test body, but gtest still runs
        // TearDown.
        ASSERT_TRUE(english_.loaded());
        scope_.emplace(english_.instance());
        // A page is a child: it needs a frame to stand in.
        ASSERT_TRUE(frame_.Create(nullptr));
        ASSERT_TRUE(page_.Create(frame_.GetSafeHwnd()));
    }
    // The reverse of SetUp: the page goes before the frame that is its parent, and the resource
    // scope ends only when no dialog is left.
    void TearDown() override {
        page_.DestroyWindow();
        frame_.DestroyWindow();
        scope_.reset();
    }
    win32test::EnglishResourceModule english_;
    // Empty until SetUp has checked that the module is loaded, since the scope takes the module's
    // instance.
    std::optional<CResourceHandleScope> scope_;
    CDialog frame_{IDD_WIZARD_FRAME};
    CDialog page_{IDD_SELECTION_PAGE};
};

TEST_F(ControlsTest, AListViewHoldsRowsOfTextsAndItsSelection) {
    CListView list(page_.Item(IDC_JOB_LIST));
    ASSERT_TRUE(list);
    EXPECT_EQ(list.InsertColumn(0, L"Entry", 120), 0);
    EXPECT_EQ(list.InsertColumn(1, L"Count", 60), 1);
    EXPECT_EQ(list.InsertItem(0, L"Tower.sheaf"), 0);
    EXPECT_EQ(list.InsertItem(1, L"Bridge.sheafx"), 1);
    EXPECT_TRUE(list.SetItemText(1, 1, L"12 sheets"));
    EXPECT_EQ(list.ItemCount(), 2);
    EXPECT_EQ(list.ItemText(0, 0), L"Tower.sheaf");
    EXPECT_EQ(list.ItemText(1, 1), L"12 sheets");
    // Row 0 never got a text in column 1, and such a cell reads as an empty string.
    EXPECT_EQ(list.ItemText(0, 1), L"");
    // Without an argument the search begins at the first row; -1 means that no selected row was
    // found.
    EXPECT_EQ(list.NextSelected(), -1);
    list.SetSelected(1, true);
    EXPECT_EQ(list.NextSelected(), 1);
    // The search begins after the row given, so row 1 does not find itself again. A loop over the
    // selection ends this way.
    EXPECT_EQ(list.NextSelected(1), -1);
    EXPECT_TRUE(list.DeleteItem(0));
    // Rows are addressed by position: with row 0 gone, Bridge.sheafx moves up from 1 to 0.
    EXPECT_EQ(list.ItemText(0, 0), L"Bridge.sheafx");
    list.DeleteAllItems();
    EXPECT_EQ(list.ItemCount(), 0);
}

// The printer settings page's list, which lets several rows be selected.
TEST_F(ControlsTest, AListViewSelectsOneRowAloneAndHoldsImagesMarksAndWidths) {
    CDialog settings{IDD_PRINTER_SETTINGS_PAGE};
    ASSERT_TRUE(settings.Create(frame_.GetSafeHwnd()));
    CListView list(settings.Item(IDC_JOB_LIST));
    ASSERT_TRUE(list);
    EXPECT_EQ(list.InsertColumn(0, L"Entry", 120), 0);
    // All three rows start with image 1, so that changing row 2 to 11 can be told from changing
    // them all. The list just keeps the number; no image list is attached here.
    for (int row = 0; row < 3; ++row) list.InsertItem(row, L"Row", 1);
    EXPECT_TRUE(list.SetItemImage(2, 11));
    EXPECT_EQ(list.ItemImage(2), 11);
    EXPECT_EQ(list.ItemImage(0), 1);

    // Two rows are selected first so that SelectOnly(2) has something to clear.
    list.SetSelected(0, true);
    list.SetSelected(1, true);
    list.SelectOnly(2);
    EXPECT_EQ(list.NextSelected(), 2) << "the other rows lose their selection";
    EXPECT_EQ(list.NextSelected(2), -1);
    // The selection mark is the row from which a range selection starts. It is kept apart from the
    // selected state, so it is checked on its own.
    EXPECT_EQ(list.SelectionMark(), 2);
    EXPECT_EQ(list.ItemState(2, LVIS_SELECTED | LVIS_FOCUSED), UINT(LVIS_SELECTED | LVIS_FOCUSED));
    // The arguments are the new state and the mask of bits to change. State 0 with mask
    // LVIS_FOCUSED clears the focus and leaves LVIS_SELECTED alone.
    list.SetItemState(2, 0, LVIS_FOCUSED);
    EXPECT_EQ(list.ItemState(2, LVIS_SELECTED | LVIS_FOCUSED), UINT(LVIS_SELECTED));
    list.SetSelectionMark(0);
    EXPECT_EQ(list.SelectionMark(), 0);

    EXPECT_EQ(list.ColumnWidth(0), 120);
    EXPECT_TRUE(list.SetColumnWidth(0, 150));
    EXPECT_EQ(list.ColumnWidth(0), 150);
    // Text widths depend on the control's font, so they are compared with each other and not with
    // a pixel count.
    EXPECT_GT(list.StringWidth(L"A long folder name"), list.StringWidth(L"A"));
    EXPECT_EQ(list.StringWidth(L""), 0);
    // TearDown knows only page_ and frame_, so this second page is destroyed by its own test.
    settings.DestroyWindow();
}

TEST_F(ControlsTest, ATreeViewHoldsItemsWithTextsAndValues) {
    CTreeView tree(page_.Item(IDC_FOLDER_TREE));
    ASSERT_TRUE(tree);
    // The last two arguments are the item's value, which ItemValue reads back, and whether it is
    // marked as having children. TVI_LAST appends, so Plans comes before Drawings below.
    HTREEITEM desktop = tree.InsertItem(TVI_ROOT, TVI_LAST, L"Desktop", 0, 0, 11, true);
    HTREEITEM plans = tree.InsertItem(desktop, TVI_LAST, L"Plans", 1, 2, 22, false);
    HTREEITEM drawings = tree.InsertItem(desktop, TVI_LAST, L"Drawings", 1, 2, 33, false);
    ASSERT_NE(plans, nullptr);
    EXPECT_EQ(tree.Root(), desktop);
    EXPECT_EQ(tree.FirstChild(desktop), plans);
    EXPECT_EQ(tree.NextSibling(plans), drawings);
    EXPECT_EQ(tree.ItemText(drawings), L"Drawings");
    EXPECT_EQ(tree.ItemValue(plans), 22);
    EXPECT_TRUE(tree.DeleteItem(plans));
    EXPECT_EQ(tree.FirstChild(desktop), drawings);
    tree.DeleteAllItems();
    EXPECT_EQ(tree.Root(), nullptr);
}

TEST_F(ControlsTest, ATreeViewHoldsItemStatesChildFlagsAndTheCaret) {
    HWND window = page_.Item(IDC_FOLDER_TREE);
    CTreeView tree(window);
    ASSERT_TRUE(tree);
    HTREEITEM desktop = tree.InsertItem(TVI_ROOT, TVI_LAST, L"Desktop", 0, 0, 11, true);
    HTREEITEM plans = tree.InsertItem(desktop, TVI_LAST, L"Plans", 1, 2, 22, false);
    // Drawings is marked as having children though none are inserted. The mark is a stored flag
    // and not a count of real items, which is why ChildCount gives 1 for it below.
    HTREEITEM drawings = tree.InsertItem(desktop, TVI_LAST, L"Drawings", 1, 2, 33, true);
    EXPECT_EQ(tree.PreviousSibling(drawings), plans);
    EXPECT_EQ(tree.Parent(plans), desktop);
    EXPECT_EQ(tree.NextVisible(desktop), nullptr) << "the children are collapsed";
    EXPECT_TRUE(tree.Expand(desktop));
    EXPECT_EQ(tree.NextVisible(desktop), plans);
    EXPECT_EQ(tree.PreviousVisible(drawings), plans);

    EXPECT_EQ(tree.ChildCount(plans), 0);
    EXPECT_EQ(tree.ChildCount(drawings), 1);
    EXPECT_TRUE(tree.SetHasChildren(plans, true));
    EXPECT_EQ(tree.ChildCount(plans), 1);
    EXPECT_TRUE(tree.SetHasChildren(drawings, false));
    EXPECT_EQ(tree.ChildCount(drawings), 0);

    EXPECT_EQ(tree.ItemState(plans, TVIS_SELECTED), 0u);
    // State and mask again: this sets the selected bit of Plans without moving the caret, which
    // only SelectItem does further down.
    EXPECT_TRUE(tree.SetItemState(plans, TVIS_SELECTED, TVIS_SELECTED));
    EXPECT_EQ(tree.ItemState(plans, TVIS_SELECTED), UINT(TVIS_SELECTED));
    UINT state = 0;
    LPARAM value = 0;
    // One call reads both. Other state bits may be set as well, so just the selected bit is
    // tested; 22 is the value Plans was inserted with.
    ASSERT_TRUE(tree.ItemStateAndValue(plans, state, value));
    EXPECT_NE(state & TVIS_SELECTED, 0u);
    EXPECT_EQ(value, 22);
    EXPECT_TRUE(tree.SetItemState(plans, 0, TVIS_SELECTED));
    EXPECT_EQ(tree.ItemState(plans, TVIS_SELECTED), 0u);

    EXPECT_TRUE(tree.SelectItem(drawings));
    EXPECT_EQ(tree.Selection(), drawings);
    EXPECT_NE(tree.ItemState(drawings, TVIS_SELECTED), 0u) << "the caret is selected alone";
    tree.SelectItem(nullptr);
    EXPECT_EQ(tree.Selection(), nullptr);

    // The point in the middle of the label of Plans hits it.
    // The item goes in where the rectangle comes out.
    RECT label{};
    // TVM_GETITEMRECT reads the item handle from the first bytes of the RECT; in a 64-bit build it
    // covers left and top. Copying the bytes avoids writing a handle through a RECT pointer. The
    // message fails for an item that is not visible, so Desktop has to be expanded by now.
    std::memcpy(&label, &plans, sizeof(plans));
    ASSERT_TRUE(::SendMessageW(window, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
    UINT flags = 0;
    EXPECT_EQ(
        tree.HitTest(POINT{(label.left + label.right) / 2, (label.top + label.bottom) / 2}, &flags),
        plans);
    EXPECT_NE(flags & TVHT_ONITEMLABEL, 0u);
    // Only Drawings stands below Plans, so 200 pixels further down there is no item to hit.
    EXPECT_EQ(tree.HitTest(POINT{label.left, label.bottom + 200}), nullptr);
    tree.DeleteAllItems();
}

TEST_F(ControlsTest, ButtonsProgressBarsAndImageListsWork) {
    CButton add(page_.Item(IDC_ADD));
    add.SetText(L"Add now");
    EXPECT_EQ(add.Text(), L"Add now");
    add.Enable(false);
    EXPECT_FALSE(add.IsEnabled());

    // The bar is a child of the page and is destroyed with it in TearDown.
    HWND bar = ::CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, 0, 0, 100, 10,
                                 page_.GetSafeHwnd(), nullptr, nullptr, nullptr);
    CProgressBar progress(bar);
    progress.SetRange(0, 40);
    progress.SetPos(25);
    EXPECT_EQ(progress.Pos(), 25);

    // This handle owns the image list and frees it when the test body ends, before TearDown
    // destroys the controls. Both controls are therefore given nullptr first. A list view without
    // LVS_SHAREIMAGELISTS also destroys its image lists along with itself, which would free this
    // one twice.
    UniqueImageList images(::ImageList_Create(17, 17, ILC_COLOR24 | ILC_MASK, 19, 0));
    ASSERT_TRUE(images);
    CTreeView(page_.Item(IDC_FOLDER_TREE)).SetImageList(images.get());
    // Asked by a plain message first, so that a setter and a getter that are wrong in the same way
    // cannot agree with each other.
    EXPECT_EQ(::SendMessageW(page_.Item(IDC_FOLDER_TREE), TVM_GETIMAGELIST, TVSIL_NORMAL, 0),
              reinterpret_cast<LRESULT>(images.get()));
    EXPECT_EQ(CTreeView(page_.Item(IDC_FOLDER_TREE)).ImageList(), images.get());
    CTreeView(page_.Item(IDC_FOLDER_TREE)).SetImageList(nullptr);
    CListView list(page_.Item(IDC_JOB_LIST));
    list.SetImageList(images.get());
    EXPECT_EQ(::SendMessageW(list.get(), LVM_GETIMAGELIST, LVSIL_SMALL, 0),
              reinterpret_cast<LRESULT>(images.get()));
    EXPECT_EQ(list.ImageList(), images.get());
    list.SetImageList(nullptr);
}

}  // namespace
