// The folder tree of the real file selection page as a user handles it under
// Wine: nodes collapsed and expanded again with the expand button, the arrow
// keys and the numpad keys, and Shift+arrow ranges from a caret the platform
// set itself. Mouse messages are posted to the tree; keys go through
// SendInput with the frame in the foreground, since the key rules read
// GetKeyState(VK_SHIFT).
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <windowsx.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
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

namespace {

using Labels = std::vector<std::wstring>;

// A class nobody registered: the page runs without a viewer control.
constexpr CLSID kNoSuchControl = {
    0x3b8e41c7, 0x6a2d, 0x4f05, {0x8c, 0x91, 0x5e, 0x0a, 0x27, 0xd4, 0x63, 0x1f}};

using win32test::ModuleStrings;

// Files and folders the test makes, removed again in reverse order.
class MadeFiles {
  public:
    MadeFiles() = default;
    MadeFiles(const MadeFiles&) = delete;
    MadeFiles& operator=(const MadeFiles&) = delete;
    ~MadeFiles() {
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
            if (it->second)
                ::RemoveDirectoryW(it->first.c_str());
            else
                ::DeleteFileW(it->first.c_str());
        }
    }
    bool Folder(const std::wstring& path) {
        if (!::CreateDirectoryW(path.c_str(), nullptr)) return false;
        made_.emplace_back(path, true);
        return true;
    }
    bool File(const std::wstring& path) {
        HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        ::CloseHandle(file);
        made_.emplace_back(path, false);
        return true;
    }

  private:
    std::vector<std::pair<std::wstring, bool>> made_;  // path, is a folder
};

class FolderTreePageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&classes);
        ASSERT_TRUE(english_.loaded());
        scope_.emplace(english_.instance());
        strings_ = std::make_unique<ModuleStrings>(english_.instance());

        const std::optional<std::wstring> desktop = real_.shellFolders.DesktopFolder();
        const std::optional<std::wstring> documents = real_.shellFolders.DocumentsFolder();
        ASSERT_TRUE(desktop && documents);
        desktop_ = *desktop;
        documents_ = *documents;
        stem_ = L"SheafCollapse" + std::to_wstring(::GetCurrentProcessId());
        ASSERT_TRUE(made_.Folder(desktop_ + L"\\" + stem_));
        ASSERT_TRUE(made_.File(desktop_ + L"\\" + stem_ + L"\\plan.sheaf"));
        // Documents lists something, or its expansion takes its button away.
        ASSERT_TRUE(made_.File(documents_ + L"\\" + stem_ + L".sheaf"));

        page_ = std::make_unique<CSheafSelectionDlg>(
            SelectionPageServices{job_, defaults_, *strings_, caption_, platform_},
            std::make_unique<CVnMeridanViewer2>(kNoSuchControl));
        ASSERT_TRUE(frame_.Create(nullptr));
        ASSERT_TRUE(page_->Create(frame_.GetSafeHwnd()));
        ::ShowWindow(frame_.GetSafeHwnd(), SW_SHOW);
        ::ShowWindow(page_->GetSafeHwnd(), SW_SHOW);
        ::SetForegroundWindow(frame_.GetSafeHwnd());
    }
    void TearDown() override {
        ReleaseShift();
        if (page_) page_->DestroyWindow();
        page_.reset();
        frame_.DestroyWindow();
        scope_.reset();
    }

    CMSTreeCtrl& tree() { return page_->tree(); }
    HWND treeWindow() { return page_->tree().get(); }

    // Pumps messages until the condition holds, for at most a generous time.
    static bool WaitFor(const std::function<bool()>& condition,
                        std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        return win32test::PumpUntil(condition, limit);
    }

    // The node reached from the root through the children of these labels.
    TreeItem Node(const Labels& path) {
        TreeItem at = tree().Root();
        for (const std::wstring& label : path) at = Child(at, label);
        return at;
    }
    TreeItem Child(TreeItem parent, const std::wstring& label) {
        if (parent == kNoTreeItem) return kNoTreeItem;
        for (TreeItem c = tree().FirstChild(parent); c != kNoTreeItem; c = tree().NextSibling(c))
            if (_wcsicmp(tree().Label(c).c_str(), label.c_str()) == 0) return c;
        return kNoTreeItem;
    }
    bool IsExpanded(TreeItem item) {
        return (::SendMessageW(treeWindow(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item),
                               TVIS_EXPANDED) &
                TVIS_EXPANDED) != 0;
    }
    bool ShowsButton(TreeItem item) { return tree().HasChildren(item); }
    bool IsCollapsedAndEmpty(TreeItem item) {
        return !IsExpanded(item) && tree().FirstChild(item) == kNoTreeItem;
    }

    LPARAM PointOn(TreeItem item, int dx = 0) {
        ::SendMessageW(treeWindow(), TVM_ENSUREVISIBLE, 0, static_cast<LPARAM>(item));
        // The item goes in where the rectangle comes out.
        RECT rect{};
        const auto handle = reinterpret_cast<HTREEITEM>(item);
        std::memcpy(&rect, &handle, sizeof handle);
        ::SendMessageW(treeWindow(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
        return MAKELPARAM((rect.left + rect.right) / 2 + dx, (rect.top + rect.bottom) / 2);
    }
    // A click on the item's expand button, as the user's mouse gives it.
    bool ClickExpandButton(TreeItem item) {
        const LPARAM centre = PointOn(item);
        for (int x = 0; x < GET_X_LPARAM(centre); ++x) {
            TVHITTESTINFO hit{};
            hit.pt = POINT{x, GET_Y_LPARAM(centre)};
            ::SendMessageW(treeWindow(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            if ((hit.flags & TVHT_ONITEMBUTTON) == 0 || Item(hit.hItem) != item) continue;
            const LPARAM at = MAKELPARAM(x, GET_Y_LPARAM(centre));
            ::PostMessageW(treeWindow(), WM_LBUTTONDOWN, MK_LBUTTON, at);
            ::PostMessageW(treeWindow(), WM_LBUTTONUP, 0, at);
            return true;
        }
        return false;
    }
    void ClickLabel(TreeItem item) {
        const LPARAM at = PointOn(item);
        ::PostMessageW(treeWindow(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageW(treeWindow(), WM_LBUTTONUP, 0, at);
    }
    static TreeItem Item(HTREEITEM handle) { return reinterpret_cast<TreeItem>(handle); }

    static void Key(WORD key, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        ::SendInput(1, &input, sizeof(input));
    }
    void FocusTree() {
        ::SetForegroundWindow(frame_.GetSafeHwnd());
        ::SetFocus(treeWindow());
    }
    void Type(WORD key, bool shift = false) {
        FocusTree();
        if (shift) Key(VK_SHIFT, false);
        Key(key, false);
        Key(key, true);
        if (shift) Key(VK_SHIFT, true);
    }
    static void ReleaseShift() {
        if (::GetKeyState(VK_SHIFT) < 0) Key(VK_SHIFT, true);
    }

    // The labels of the selected visible items, in order.
    Labels Selected() {
        Labels labels;
        CMultiSelectTree& rules = tree().selection();
        for (TreeItem at = rules.FirstSelected(); at != kNoTreeItem; at = rules.NextSelected(at))
            labels.push_back(tree().Label(at));
        return labels;
    }

    win32test::EnglishResourceModule english_;
    std::optional<CResourceHandleScope> scope_;
    std::unique_ptr<ModuleStrings> strings_;
    Win32Platform real_;
    Platform platform_ = real_.platform();
    CJobState job_;
    CommonPrintProperties defaults_;
    std::wstring caption_ = L"Folder tree page test";
    std::wstring desktop_, documents_, stem_;
    MadeFiles made_;
    CDialog frame_{IDD_WIZARD_FRAME};
    std::unique_ptr<CSheafSelectionDlg> page_;
};

TEST_F(FolderTreePageTest, EveryNodeCollapsesAndExpandsAgainByButtonAndByKeys) {
    const std::wstring computer = strings_->ResourceString(IDS_TREE_COMPUTER);
    const std::wstring documents = strings_->ResourceString(IDS_TREE_DOCUMENTS);
    const struct {
        Labels path;          // from the root; empty: the root itself
        std::wstring folder;  // where a document is added in between
    } nodes[] = {
        {{stem_}, desktop_ + L"\\" + stem_},
        {{documents}, documents_},
        {{computer, L"C:"}, L"C:"},
        {{}, desktop_},
    };
    enum class Way { Button, ArrowKeys, NumpadKeys };
    int round = 0;
    for (const Way way : {Way::Button, Way::ArrowKeys, Way::NumpadKeys}) {
        for (const auto& n : nodes) {
            SCOPED_TRACE(::testing::PrintToString(n.path) + " way " +
                         std::to_string(static_cast<int>(way)));
            // Open the way there with the expand buttons.
            TreeItem node = tree().Root();
            for (const std::wstring& label : n.path) {
                if (!IsExpanded(node)) {
                    ASSERT_TRUE(ClickExpandButton(node));
                    ASSERT_TRUE(WaitFor([&] { return IsExpanded(node); }));
                }
                node = Child(node, label);
                ASSERT_NE(node, kNoTreeItem) << "no " << ::testing::PrintToString(label);
            }
            if (!IsExpanded(node)) {
                ASSERT_TRUE(ClickExpandButton(node));
                ASSERT_TRUE(WaitFor([&] { return IsExpanded(node); }));
            }
            ASSERT_NE(tree().FirstChild(node), kNoTreeItem);

            if (way == Way::Button) {
                ASSERT_TRUE(ClickExpandButton(node));
            } else {
                tree().SetCaret(node);
                Type(way == Way::ArrowKeys ? VK_LEFT : VK_SUBTRACT);
            }
            EXPECT_TRUE(WaitFor([&] { return IsCollapsedAndEmpty(node); }))
                << "expanded " << IsExpanded(node);
            EXPECT_TRUE(ShowsButton(node)) << "the expand button stays";

            const std::wstring added = stem_ + L"-added" + std::to_wstring(++round) + L".sheaf";
            ASSERT_TRUE(made_.File(n.folder + L"\\" + added));
            if (way == Way::Button) {
                ASSERT_TRUE(ClickExpandButton(node));
            } else {
                tree().SetCaret(node);
                Type(way == Way::ArrowKeys ? VK_RIGHT : VK_ADD);
            }
            EXPECT_TRUE(WaitFor([&] { return IsExpanded(node) && Child(node, added); }))
                << "the document added in between shows";
        }
    }
    // The root was listed afresh: its special nodes are the page's again.
    EXPECT_EQ(page_->model()->documentsNode(), Node({documents}));
    EXPECT_EQ(page_->model()->computerNode(), Node({computer}));
}

TEST_F(FolderTreePageTest, ShiftArrowsRangeFromTheCaretThePlatformSetWithoutAnAnchor) {
    // The tree takes the focus with no caret: the platform makes the root
    // the caret, and nothing made an anchor.
    FocusTree();
    ASSERT_TRUE(WaitFor([&] { return tree().Caret() == tree().Root(); }));
    ASSERT_EQ(tree().selection().anchorItem(), kNoTreeItem);
    Type(VK_DOWN, true);
    Type(VK_DOWN, true);
    const std::wstring root = strings_->ResourceString(IDS_TREE_DESKTOP);
    const Labels range{root, strings_->ResourceString(IDS_TREE_DOCUMENTS),
                       strings_->ResourceString(IDS_TREE_COMPUTER)};
    EXPECT_TRUE(WaitFor([&] { return Selected() == range; }))
        << ::testing::PrintToString(Selected());
}

TEST_F(FolderTreePageTest, ShiftArrowsRangeFromTheCollapsedFolderAfterItsAnchorWentAway) {
    const TreeItem folder = Node({stem_});
    ASSERT_NE(folder, kNoTreeItem);
    ASSERT_TRUE(ClickExpandButton(folder));
    ASSERT_TRUE(WaitFor([&] { return Child(folder, L"plan.sheaf") != kNoTreeItem; }));
    const TreeItem plan = Child(folder, L"plan.sheaf");
    ClickLabel(plan);
    ASSERT_TRUE(WaitFor([&] { return tree().selection().anchorItem() == plan; }));
    // Left goes to the folder, the second Left collapses it: the anchor was
    // inside and is gone.
    Type(VK_LEFT);
    ASSERT_TRUE(WaitFor([&] { return tree().Caret() == folder; }));
    Type(VK_LEFT);
    ASSERT_TRUE(WaitFor([&] { return !IsExpanded(folder); }));
    ASSERT_EQ(tree().selection().anchorItem(), kNoTreeItem);

    const TreeItem above = tree().PreviousVisible(folder);
    ASSERT_NE(above, kNoTreeItem);
    Type(VK_UP, true);
    const Labels range{tree().Label(above), stem_};
    EXPECT_TRUE(WaitFor([&] { return Selected() == range; }))
        << ::testing::PrintToString(Selected());
}

}  // namespace
