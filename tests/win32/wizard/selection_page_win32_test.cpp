// The file selection page over the real platform and the real controls of
// template 1002: what initialisation makes (columns, images, the tree's root,
// disabled buttons), a page whose viewer control cannot be created, which
// says so once and still adds folders, and a job list whose selection is
// the one row Remove takes.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "interface/win32_platform.h"
#include "settings/resource_ids.h"
#include "ui/dialog.h"
#include "ui/module_state.h"
#include "viewer/win32/vn_meridan_viewer2.h"
#include "win32/english_resource_module.h"
#include "win32/message_pump.h"
#include "win32/module_strings.h"
#include "win32_test_support.h"
#include "wizard/win32/sheaf_selection_dlg.h"
#include "wizard/wizard_messages.h"

namespace {

// BoxAnswerer finds message boxes by this caption, and the page gets the same text through
// caption_. If the two differed, a box would stay open and block the test.
constexpr wchar_t kCaption[] = L"Selection page test";
// A class nobody registered: the viewer control cannot be created.
constexpr CLSID kNoSuchControl = {
    0x5d1f0e2a, 0x41b7, 0x4c3e, {0x9a, 0x10, 0x2f, 0x6b, 0x7e, 0x31, 0x0c, 0x55}};

using win32test::ModuleStrings;

// Answers every message box with the test's caption with OK, in turn, and
// keeps their texts.
class BoxAnswerer {
  public:
    // A message box holds up the thread that shows it until it is answered, so OK has to be
    // pressed from a second thread. The thread starts in the constructor's body, when the flag,
    // the mutex and the list it uses already exist.
    BoxAnswerer() {
        thread_ = std::thread([this] {
            while (!stop_) {
                // #32770 is the window class of dialogs, message boxes included.
                HWND box = ::FindWindowW(L"#32770", kCaption);
                if (box != nullptr && ::IsWindowVisible(box)) {
                    {
                        // The text is stored before OK is clicked. Once the test thread gets out
                        // of the box, the text is therefore already in the list.
                        std::lock_guard<std::mutex> lock(mutex_);
                        texts_.push_back(win32test::WindowText(::GetDlgItem(box, 0xFFFF)));
                    }
                    ::PostMessageW(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
                    // Waits up to 250 × 20 ms = 5 s for the box to close. Without this the next
                    // round could find the same box again and record its text twice.
                    for (int i = 0; i < 250 && ::IsWindow(box); ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    // The thread has to be joined before thread_ is destroyed, since destroying a joinable
    // std::thread ends the program. The join lasts until the round in progress is over.
    ~BoxAnswerer() {
        stop_ = true;
        thread_.join();
    }
    std::vector<std::wstring> texts() {
        // Returns a copy made under the lock, because the thread may still be appending.
        std::lock_guard<std::mutex> lock(mutex_);
        return texts_;
    }

  private:
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::wstring> texts_;
    std::thread thread_;
};

class SelectionPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A dialog cannot be created from a template while the window class of one of its controls
        // is unregistered, so the tree and list classes come first.
        INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&classes);
        ASSERT_TRUE(english_.loaded());
        scope_.emplace(english_.instance());
        strings_ = std::make_unique<ModuleStrings>(english_.instance());

        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        // GetTempPathW ends its result with a backslash, so the name is simply appended. The name
        // is fixed: a folder left by an interrupted run is used again, and CREATE_ALWAYS empties
        // the files in it.
        folder_ = std::wstring(temp) + L"sbp-selection-page";
        ::CreateDirectoryW(folder_.c_str(), nullptr);
        for (const wchar_t* name : {L"Plan.sheaf", L"Site.sheaf"})
            ::CloseHandle(::CreateFileW((folder_ + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));

        // The page takes ownership of a viewer whose class id is not registered, so every test of
        // this fixture runs without a viewer control.
        page_ = std::make_unique<CSheafSelectionDlg>(
            SelectionPageServices{job_, defaults_, *strings_, caption_, platform_},
            std::make_unique<CVnMeridanViewer2>(kNoSuchControl));
        ASSERT_TRUE(frame_.Create(nullptr));
        ASSERT_TRUE(page_->Create(frame_.GetSafeHwnd()));
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when an ASSERT in SetUp has failed, so the page may not
        // exist yet. The windows go before scope_, which provides their resources.
        if (page_) page_->DestroyWindow();
        page_.reset();
        frame_.DestroyWindow();
        for (const wchar_t* name : {L"Plan.sheaf", L"Site.sheaf"})
            ::DeleteFileW((folder_ + L"\\" + name).c_str());
        ::RemoveDirectoryW(folder_.c_str());
        scope_.reset();
    }

    HWND Control(int id) const { return ::GetDlgItem(page_->GetSafeHwnd(), id); }
    // Dispatches what is queued for this thread's windows; false when the
    // queue does not run empty in time.
    static bool PumpUntilIdle() { return win32test::PumpPending(); }
    // A click on row of the job list with the Ctrl key held, as the user
    // makes it to add a row to the selection.
    void CtrlClickRow(int row) {
        HWND list = Control(IDC_JOB_LIST);
        RECT bounds{};
        // LVM_GETITEMRECT reads the wanted part of the row from left and then overwrites the whole
        // rectangle with the result.
        bounds.left = LVIR_LABEL;
        ASSERT_TRUE(::SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds)));
        const LPARAM at =
            MAKELPARAM((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
        // MK_CONTROL in a posted message does not change what GetKeyState reports, so Ctrl is also
        // marked as down in this thread's key table. The previous table is kept to be put back.
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        BYTE held[256];
        std::copy(std::begin(keys), std::end(keys), std::begin(held));
        // The high bit, 0x80, marks a key as down. The general and the left Ctrl key are set
        // together, as a real press of the left key does.
        held[VK_CONTROL] = held[VK_LCONTROL] = 0x80;
        ::SetKeyboardState(held);
        ::PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, at);
        ::PostMessageW(list, WM_LBUTTONUP, MK_CONTROL, at);
        // The posted clicks are handled during this call, so Ctrl has to stay down until it
        // returns. The result is checked only after the table is restored; an ASSERT here would
        // return with Ctrl still held.
        const bool idle = PumpUntilIdle();
        ::SetKeyboardState(keys);
        ASSERT_TRUE(idle);
    }
    // Gives the selected rows in ascending order, starting from -1, which means before the first
    // row. The Remove test depends on that order.
    std::vector<int> SelectedRows() {
        std::vector<int> rows;
        HWND list = Control(IDC_JOB_LIST);
        for (int row = ListView_GetNextItem(list, -1, LVNI_SELECTED); row >= 0;
             row = ListView_GetNextItem(list, row, LVNI_SELECTED))
            rows.push_back(row);
        return rows;
    }
    // The tree node of folder_ and below, reached from Computer through the
    // drive and every folder on the way.
    TreeItem Node(const std::wstring& below = L"") {
        CMSTreeCtrl& tree = page_->tree();
        TreeItem at = page_->model()->computerNode();
        // The path is used up one label at a time: C:\Temp\sbp-selection-page is looked up as
        // "C:", "Temp" and "sbp-selection-page". A label that is not found ends the walk with
        // kNoTreeItem.
        std::wstring path = folder_ + (below.empty() ? L"" : L"\\" + below);
        while (at != kNoTreeItem && !path.empty()) {
            const std::size_t slash = path.find(L'\\');
            const std::wstring label = path.substr(0, slash);
            // With no backslash left, this was the last label; the empty path ends the loop after
            // the lookup below.
            path = slash == std::wstring::npos ? L"" : path.substr(slash + 1);
            // Folders are listed when they are expanded, so the node has to be opened before its
            // children are searched.
            tree.view().Expand(reinterpret_cast<HTREEITEM>(at));
            TreeItem child = tree.FirstChild(at);
            // Case is ignored because the temporary path may be spelled differently from the names
            // the folder listing gives.
            while (child != kNoTreeItem && _wcsicmp(tree.Label(child).c_str(), label.c_str()) != 0)
                child = tree.NextSibling(child);
            at = child;
        }
        return at;
    }

    win32test::EnglishResourceModule english_;
    std::optional<CResourceHandleScope> scope_;
    std::unique_ptr<ModuleStrings> strings_;
    Win32Platform real_;
    // Made from real_, so it has to be declared after it.
    Platform platform_ = real_.platform();
    CJobState job_;
    CommonPrintProperties defaults_;
    std::wstring caption_ = kCaption;
    std::wstring folder_;
    CDialog frame_{IDD_WIZARD_FRAME};
    std::unique_ptr<CSheafSelectionDlg> page_;
};

TEST_F(SelectionPageTest, InitialisationMakesTheListTheTreeAndTheirImages) {
    // The job is empty and no tree item is selected, so there is nothing to add, remove or move.
    for (int id : {IDC_ADD, IDC_REMOVE, IDC_MOVE_UP, IDC_MOVE_DOWN})
        EXPECT_FALSE(::IsWindowEnabled(Control(id))) << id;

    HWND list = Control(IDC_JOB_LIST);
    const unsigned headings[] = {IDS_COLUMN_NAME, IDS_COLUMN_PAGE_SIZE, IDS_COLUMN_COUNT,
                                 IDS_COLUMN_FOLDER};
    for (int column = 0; column < 4; ++column) {
        wchar_t text[64] = {};
        LVCOLUMNW record{};
        record.mask = LVCF_TEXT | LVCF_WIDTH;
        record.pszText = text;
        record.cchTextMax = 64;
        ASSERT_TRUE(
            ::SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&record)));
        EXPECT_EQ(std::wstring(text), strings_->ResourceString(headings[column]));
    }
    EXPECT_NE(::SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT, 0);

    // One image list of bitmap 2005, 17 pixels wide, for tree and list.
    auto images =
        reinterpret_cast<HIMAGELIST>(::SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    ASSERT_NE(images, nullptr);
    // The same handle comes back from both controls, which shows that they share one image list
    // and do not hold two equal ones.
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(
                  ::SendMessageW(page_->tree().get(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0)),
              images);
    int width = 0, height = 0;
    ::ImageList_GetIconSize(images, &width, &height);
    EXPECT_EQ(width, 17);
    EXPECT_GE(::ImageList_GetImageCount(images), 19);

    const TreeItem root = page_->tree().Root();
    EXPECT_EQ(page_->tree().Label(root), strings_->ResourceString(IDS_TREE_DESKTOP));
    EXPECT_EQ(page_->tree().NextSibling(root), kNoTreeItem) << "the root is the only top item";
    EXPECT_EQ(page_->tree().selection().FirstSelected(), kNoTreeItem);
    EXPECT_FALSE(page_->viewer().HasViewer());
}

TEST_F(SelectionPageTest, WithoutAViewerControlThePageSaysSoOnceAndStillAddsFolders) {
    CMSTreeCtrl& tree = page_->tree();
    const TreeItem plan = Node(L"Plan.sheaf");
    ASSERT_NE(plan, kNoTreeItem);
    std::vector<std::wstring> texts;
    {
        // Must be running before the first click: BM_CLICK is sent, so the call returns only when
        // the handler and its message boxes are done.
        BoxAnswerer answerer;
        // Selects through the tree's selection rules, without mouse input; that alone is expected
        // to enable Add.
        tree.selection().ApplyClick(plan, {}, {});
        ASSERT_TRUE(::IsWindowEnabled(Control(IDC_ADD)));
        ::SendMessageW(Control(IDC_ADD), BM_CLICK, 0, 0);
        // Again, with another document: only the list of what was not added.
        tree.selection().ApplyClick(Node(L"Site.sheaf"), {}, {});
        ::SendMessageW(Control(IDC_ADD), BM_CLICK, 0, 0);
        texts = answerer.texts();
    }
    // The first click on Add brings two boxes, the missing viewer and then the list with
    // Plan.sheaf; the second brings just the list with Site.sheaf.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], strings_->ResourceString(IDS_VIEWER_UNAVAILABLE));
    EXPECT_NE(texts[1].find(folder_ + L"\\Plan.sheaf"), std::wstring::npos) << texts[1];
    EXPECT_NE(texts[1].find(strings_->ResourceString(IDS_NOT_ADDED_UNREADABLE)),
              std::wstring::npos);
    EXPECT_NE(texts[2].find(L"Site.sheaf"), std::wstring::npos);
    // Neither document could be read, so both clicks have left the job and its list empty.
    EXPECT_TRUE(job_.jobEntries.Empty());
    EXPECT_EQ(ListView_GetItemCount(Control(IDC_JOB_LIST)), 0);

    // The folder itself needs no viewer.
    tree.selection().ApplyClick(Node(), {}, {});
    ::SendMessageW(Control(IDC_ADD), BM_CLICK, 0, 0);
    ASSERT_EQ(job_.jobEntries.Size(), 1u);
    EXPECT_EQ(job_.jobEntries.At(0).sectionCount, 2);
    EXPECT_EQ(ListView_GetItemCount(Control(IDC_JOB_LIST)), 1);
    EXPECT_TRUE(::IsWindowEnabled(Control(IDC_REMOVE))) << "the new row is selected";
    EXPECT_TRUE(::IsWindowEnabled(page_->tree().get()));
}

TEST_F(SelectionPageTest, CtrlClickingRowsSelectsOneAndRemoveTakesExactlyThatOne) {
    const std::vector<std::wstring> names{L"North", L"East", L"South", L"West"};
    for (const std::wstring& name : names) {
        CBatchPrintProp entry;
        SetString(entry.fileName, name.c_str());
        SetString(entry.folder, folder_.c_str());
        job_.jobEntries.Append(entry);
    }
    // The entries and the path are put straight into the shared job state; the message sent next
    // makes the page fill its list from them.
    job_.jobFilePath = folder_ + L"\\week.bpj";
    ::SendMessageW(page_->GetSafeHwnd(), UM_JOB_LOADED, 0, 0);
    HWND list = Control(IDC_JOB_LIST);
    ASSERT_EQ(ListView_GetItemCount(list), 4);
    ::ShowWindow(frame_.GetSafeHwnd(), SW_SHOW);
    ::ShowWindow(page_->GetSafeHwnd(), SW_SHOW);
    // Handles what showing the windows has queued, so that the clicks meet a settled list.
    ASSERT_TRUE(PumpUntilIdle());

    // Each click takes the selection over from the row before, even with Ctrl held: 1, then 2,
    // then 3 leaves row 3 alone.
    for (int row : {1, 2, 3}) CtrlClickRow(row);
    // Read before Remove is pressed, because removing rows changes both the selection and the row
    // numbers.
    const std::vector<int> selected = SelectedRows();
    EXPECT_EQ(selected, std::vector<int>{3}) << "what Remove takes is all that is selected";

    ASSERT_TRUE(::IsWindowEnabled(Control(IDC_REMOVE)));
    ::SendMessageW(Control(IDC_REMOVE), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntilIdle());
    std::vector<std::wstring> left;
    for (const CBatchPrintProp& entry : job_.jobEntries) left.push_back(entry.fileName);
    EXPECT_EQ(ListView_GetItemCount(list), static_cast<int>(left.size()));
    // Every row the user saw selected is gone, and only those.
    std::vector<std::wstring> expected = names;
    // Erases from the highest row down, so that the lower row numbers stay valid. With row 3
    // selected, West goes and North, East and South remain.
    for (auto row = selected.rbegin(); row != selected.rend(); ++row)
        expected.erase(expected.begin() + *row);
    EXPECT_EQ(left, expected);
}

}  // namespace
