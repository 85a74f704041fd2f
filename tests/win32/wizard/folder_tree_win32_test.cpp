/*
 * Runs the folder tree model against the live Win32 platform, with its drives, Desktop folder,
 * network enumeration and name comparison, while the tree control is an in-memory fake.
 * RealFolderTree joins the two: a simulated user expand on the fake calls back into the model,
 * which fills in the node, and the tests read labels, images and button flags back from the fake.
 * DesktopFixture puts known names on disk so that listing order can be checked exactly. Expected
 * values come from direct Win32 calls, from those fixture names or from the shared table of name
 * pairs.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interface/win32_platform.h"
#include "native/platform/name_order_cases.h"
#include "native/wizard/tree_labels.h"
#include "settings/resource_ids.h"
#include "wizard/fake/fake_tree.h"
#include "wizard/folder_tree_model.h"

namespace {

using Labels = std::vector<std::wstring>;

// The model on the platform the module runs on; the tree is in memory, its
// expand and collapse announcements reach the model as the page forwards
// them.
struct RealFolderTree {
    RealFolderTree() : platform(real.platform()), model(platform, tree, labels) {
        // Installed before InitFolderTree, so an expansion made during initialisation already
        // reaches the model. The lambda captures this, so the object has to stay where it was
        // built.
        tree.onItemExpanding = [this](TreeItem item, bool expand) {
            if (expand)
                model.OnItemExpanding(item);
            else
                model.OnItemCollapsing(item);
        };
        model.CollectDrives();
        model.InitFolderTree();
    }
    // Members are constructed in declaration order: platform is made from real, and model from
    // platform, tree and labels, so model stays last.
    Win32Platform real;
    Platform platform;
    FakeTree tree;
    TreeLabels labels;
    CFolderTreeModel model;
};

// A folder of fixtures on the prefix's Desktop, removed again at the end.
class DesktopFixture {
  public:
    // The process id keeps two simultaneous runs apart: process 412 works in SheafTree412.
    explicit DesktopFixture(const std::wstring& desktop)
        : root_(desktop + L"\\SheafTree" + std::to_wstring(::GetCurrentProcessId())) {
        MakeFolder(root_);
    }
    // RemoveDirectoryW takes only empty folders, so files go first and folders follow in reverse
    // order of creation, which leaves root_ for last.
    ~DesktopFixture() {
        for (auto it = files_.rbegin(); it != files_.rend(); ++it) ::DeleteFileW(it->c_str());
        for (auto it = folders_.rbegin(); it != folders_.rend(); ++it)
            ::RemoveDirectoryW(it->c_str());
    }
    DesktopFixture(const DesktopFixture&) = delete;
    DesktopFixture& operator=(const DesktopFixture&) = delete;

    void MakeFolder(const std::wstring& path) {
        ASSERT_TRUE(::CreateDirectoryW(path.c_str(), nullptr)) << ::GetLastError();
        // Recorded only after a successful create, so the destructor does not remove a folder that
        // was there before.
        folders_.push_back(path);
    }
    void MakeFile(const std::wstring& path) {
        // CREATE_NEW fails on an existing file, which therefore never enters the list of files to
        // delete.
        HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << ::GetLastError();
        ::CloseHandle(file);
        files_.push_back(path);
    }
    const std::wstring& root() const { return root_; }
    std::wstring name() const { return root_.substr(root_.find_last_of(L'\\') + 1); }

  private:
    std::wstring root_;
    std::vector<std::wstring> folders_, files_;
};

TEST(FolderTreeOnWine, AnEmptyNetworkRemovesTheNetworkNodesExpandButton) {
    Win32NetworkEnumeration network;
    const NetworkListing context = network.ListResources(kNetworkScopeContext, nullptr);
    EXPECT_EQ(context.error, kNetworkNoNetwork);
    EXPECT_TRUE(context.entries.empty());

    RealFolderTree t;
    const TreeItem node = t.model.networkNode();
    ASSERT_NE(node, kNoTreeItem);
    // The button is there before anything is known about the network; the expansion below does the
    // enumeration and takes the button away.
    ASSERT_TRUE(t.tree.HasChildrenFlag(node));
    t.tree.UserExpand(node);
    EXPECT_FALSE(t.tree.HasChildrenFlag(node));
    EXPECT_TRUE(t.tree.Children(node).empty());
}

TEST(FolderTreeOnWine, CollectsTheRealDrivesWithTheirTypes) {
    RealFolderTree t;
    const Labels& drives = t.model.driveNames();
    ASSERT_FALSE(drives.empty());
    EXPECT_NE(std::find(drives.begin(), drives.end(), L"C:"), drives.end());
    EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end()));
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        const std::wstring name{letter, L':'};
        const UINT type = ::GetDriveTypeW((name + L"\\").c_str());
        // DRIVE_UNKNOWN (0) and DRIVE_NO_ROOT_DIR (1) fall outside the range, so a letter without
        // a drive must be missing from the list.
        const bool usable = type >= DRIVE_REMOVABLE && type <= DRIVE_RAMDISK;
        EXPECT_EQ(std::find(drives.begin(), drives.end(), name) != drives.end(), usable) << name;
    }

    const TreeItem computer = t.model.computerNode();
    t.tree.UserExpand(computer);
    ASSERT_EQ(t.tree.Children(computer).size(), drives.size());
    for (TreeItem drive : t.tree.Children(computer)) {
        const std::wstring label = t.tree.Label(drive);
        // The drive type doubles as the image index: a fixed disk, DRIVE_FIXED, shows image 3.
        EXPECT_EQ(t.tree.Image(drive), static_cast<int>(::GetDriveTypeW((label + L"\\").c_str())))
            << label;
        EXPECT_EQ(t.model.GetNodePath(drive), label);
        EXPECT_EQ(t.model.GetEntryCandidate(drive), std::nullopt);
    }
}

TEST(FolderTreeOnWine, ListsARealFolderOfThePrefixInOrder) {
    RealFolderTree t;
    const std::optional<std::wstring> desktop = t.real.shellFolders.DesktopFolder();
    ASSERT_TRUE(desktop.has_value());
    DesktopFixture fixture(*desktop);
    for (const wchar_t* name : {L"b", L"A", L"c10", L"c9", L"x.sheaf"})
        fixture.MakeFolder(fixture.root() + L"\\" + name);
    for (const wchar_t* name : {L"z.sheaf", L"Y.SHEAFX", L"plan.sheaf.bak", L"notes.txt"})
        fixture.MakeFile(fixture.root() + L"\\" + name);
    // A failed ASSERT inside MakeFolder or MakeFile returns from that helper alone, so the test
    // has to stop itself here.
    if (::testing::Test::HasFatalFailure()) return;

    // The root was listed before the fixture existed: collapse and expand it.
    const TreeItem root = t.tree.Root();
    t.tree.UserCollapse(root);
    t.tree.UserExpand(root);
    const TreeItem folder = t.tree.Child(root, fixture.name());
    ASSERT_NE(folder, kNoTreeItem);
    EXPECT_EQ(t.model.GetNodePath(folder), fixture.root());
    EXPECT_EQ(t.model.GetEntryCandidate(folder), (EntryCandidate{fixture.name(), *desktop}));

    t.tree.UserExpand(folder);
    // Folders precede documents, each group in natural order without regard to case: c9 before
    // c10, and the folder x.sheaf before the document Y.SHEAFX. The .bak and .txt files are left
    // out.
    EXPECT_EQ(t.tree.ChildLabels(folder),
              (Labels{L"A", L"b", L"c9", L"c10", L"x.sheaf", L"Y.SHEAFX", L"z.sheaf"}));
    const TreeItem document = t.tree.Child(folder, L"z.sheaf");
    EXPECT_EQ(t.tree.Image(document), 11);
    EXPECT_EQ(t.model.GetEntryCandidate(document), (EntryCandidate{L"z.sheaf", fixture.root()}));

    // An empty folder (its search gives only "." and "..") loses its button.
    const TreeItem empty = t.tree.Child(folder, L"c9");
    ASSERT_TRUE(t.tree.HasChildrenFlag(empty));
    t.tree.UserExpand(empty);
    EXPECT_FALSE(t.tree.HasChildrenFlag(empty));
}

TEST(FolderTreeOnWine, ThePlatformsNaturalOrderAgreesWithOurs) {
    Win32NameOrdering ordering;
    EXPECT_TRUE(ordering.NaturalOrderAvailable());
    // Reduces a comparison result to -1, 0 or 1, since only its sign is compared: -7 gives 0 - 1 =
    // -1.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const auto& c : kSharedNameOrderCases) {
        SCOPED_TRACE(std::wstring(c.first) + L" / " + c.second);
        EXPECT_EQ(sign(ordering.CompareNaturally(c.first, c.second)), c.order);
        EXPECT_EQ(sign(ordering.CompareNaturally(c.second, c.first)), -c.order);
    }
    EXPECT_EQ(ordering.CompareIgnoringCase(L"PLAN", L"plan"), 0);
    // This comparison goes character by character, so "1" against "2" puts a10 before a2; natural
    // order would put a2 first.
    EXPECT_LT(ordering.CompareIgnoringCase(L"a10", L"a2"), 0);
}

}  // namespace
