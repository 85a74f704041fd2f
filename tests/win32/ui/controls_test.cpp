// The control wrappers over the real controls of the file selection page
// (template 1002 of the en-US resource module) and a progress bar: what they
// write, they read back.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <optional>

#include "platform/win32/win32_module_info.h"
#include "settings/resource_ids.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/gdi_handles.h"
#include "ui/list_view.h"
#include "ui/module_state.h"
#include "ui/progress_bar.h"
#include "ui/tree_view.h"
#include "win32_test_support.h"

namespace {

class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX classes{
            sizeof(classes), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&classes);
        module_ = info_.LoadResourceModule(win32test::ExecutableFolder() +
                                           L"en-US\\SheafBatchPrintRes.dll");
        ASSERT_NE(module_, 0u);
        scope_.emplace(reinterpret_cast<HINSTANCE>(module_));
        // A page is a child: it needs a frame to stand in.
        ASSERT_TRUE(frame_.Create(nullptr));
        ASSERT_TRUE(page_.Create(frame_.GetSafeHwnd()));
    }
    void TearDown() override {
        page_.DestroyWindow();
        frame_.DestroyWindow();
        scope_.reset();
        info_.FreeResourceModule(module_);
    }
    Win32ModuleInfo info_;
    ModuleHandle module_ = 0;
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
    EXPECT_EQ(list.ItemText(0, 1), L"");
    EXPECT_EQ(list.NextSelected(), -1);
    list.SetSelected(1, true);
    EXPECT_EQ(list.NextSelected(), 1);
    EXPECT_EQ(list.NextSelected(1), -1);
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.ItemText(0, 0), L"Bridge.sheafx");
    list.DeleteAllItems();
    EXPECT_EQ(list.ItemCount(), 0);
}

TEST_F(ControlsTest, ATreeViewHoldsItemsWithTextsAndValues) {
    CTreeView tree(page_.Item(IDC_FOLDER_TREE));
    ASSERT_TRUE(tree);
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

TEST_F(ControlsTest, ButtonsProgressBarsAndImageListsWork) {
    CButton add(page_.Item(IDC_ADD));
    add.SetText(L"Add now");
    EXPECT_EQ(add.Text(), L"Add now");
    add.Enable(false);
    EXPECT_FALSE(add.IsEnabled());

    HWND bar = ::CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, 0, 0, 100, 10,
                                 page_.GetSafeHwnd(), nullptr, nullptr, nullptr);
    CProgressBar progress(bar);
    progress.SetRange(0, 40);
    progress.SetPos(25);
    EXPECT_EQ(progress.Pos(), 25);

    UniqueImageList images(::ImageList_Create(17, 17, ILC_COLOR24 | ILC_MASK, 19, 0));
    ASSERT_TRUE(images);
    CTreeView(page_.Item(IDC_FOLDER_TREE)).SetImageList(images.get());
    EXPECT_EQ(::SendMessageW(page_.Item(IDC_FOLDER_TREE), TVM_GETIMAGELIST, TVSIL_NORMAL, 0),
              reinterpret_cast<LRESULT>(images.get()));
    CTreeView(page_.Item(IDC_FOLDER_TREE)).SetImageList(nullptr);
}

}  // namespace
