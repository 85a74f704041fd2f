#include "wizard/folder_tree_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/wizard/folder_tree_fixture.h"

namespace {

using Labels = std::vector<std::wstring>;

// A file search that returns scripted entries for one pattern, in the given
// order, "." and ".." included as the platform gives them.
class ScriptedSearch : public FakeFileSystem {
  public:
    std::vector<FileEntry> FindEntries(const std::wstring& pattern) override {
        patterns.push_back(pattern);
        auto it = scripted.find(pattern);
        return it == scripted.end() ? FakeFileSystem::FindEntries(pattern) : it->second;
    }
    std::map<std::wstring, std::vector<FileEntry>> scripted;
    std::vector<std::wstring> patterns;
};

class FolderTreeModelTest : public ::testing::Test, public FolderTreeFixture {};

TEST_F(FolderTreeModelTest, InitialisingInsertsTheRootWithTheSpecialNodesAndTheDesktop) {
    fakes.fileSystem.AddFolder(std::wstring(kDesktop) + L"\\Plans");
    fakes.fileSystem.AddFile(std::wstring(kDesktop) + L"\\site.sheaf");
    Start();

    const TreeItem root = tree.Root();
    ASSERT_NE(root, kNoTreeItem);
    EXPECT_EQ(tree.NextSibling(root), kNoTreeItem);
    EXPECT_EQ(tree.Label(root), L"Desktop");
    EXPECT_EQ(tree.Image(root), 17);
    EXPECT_EQ(tree.SelectedImage(root), 17);
    EXPECT_TRUE(tree.HasChildrenFlag(root));
    EXPECT_TRUE(tree.IsExpanded(root));
    EXPECT_EQ(tree.Caret(), kNoTreeItem);
    EXPECT_EQ(tree.ChildLabels(root),
              (Labels{L"Documents", L"Computer", L"Network", L"Plans", L"site.sheaf"}));

    const struct {
        TreeItem node;
        int image;
    } specials[] = {
        {model.documentsNode(), 18}, {model.computerNode(), 9}, {model.networkNode(), 7}};
    for (const auto& s : specials) {
        EXPECT_EQ(tree.Image(s.node), s.image);
        EXPECT_EQ(tree.SelectedImage(s.node), s.image);
        EXPECT_TRUE(tree.HasChildrenFlag(s.node));
        EXPECT_TRUE(tree.ChildLabels(s.node).empty()) << "listed only when expanded";
    }
    EXPECT_TRUE(fakes.network.requests.empty());
}

TEST_F(FolderTreeModelTest, ListsFoldersFirstThenDocumentsEachInNaturalOrder) {
    const std::wstring folder = L"C:\\Plans";
    for (const wchar_t* name : {L"b", L"A", L"c10", L"c9", L"x.sheaf"})
        fakes.fileSystem.AddFolder(folder + L"\\" + name);
    for (const wchar_t* name :
         {L"z.sheaf", L"Y.SHEAFX", L".sheaf", L"plan.sheaf.bak", L"notes.txt", L"a.sheafy"})
        fakes.fileSystem.AddFile(folder + L"\\" + name);
    Start();

    const TreeItem plans = Open({L"Computer", L"C:", L"Plans"});
    ASSERT_NE(plans, kNoTreeItem);
    EXPECT_EQ(tree.ChildLabels(plans),
              (Labels{L"A", L"b", L"c9", L"c10", L"x.sheaf", L".sheaf", L"Y.SHEAFX", L"z.sheaf"}));
    for (TreeItem child : tree.Children(plans)) {
        const bool isFolder = tree.Image(child) == 1;
        SCOPED_TRACE(tree.Label(child));
        EXPECT_EQ(tree.SelectedImage(child), isFolder ? 0 : 11);
        EXPECT_EQ(tree.HasChildrenFlag(child), isFolder);
        if (!isFolder) {
            EXPECT_EQ(tree.Image(child), 11);
        }
    }
    EXPECT_EQ(tree.Image(tree.Child(plans, L"x.sheaf")), 1) << "a directory stays a folder";
}

TEST_F(FolderTreeModelTest, BeforeVersion51NamesArePlainlyOrderedAndTheVersionIsAskedOnce) {
    for (const wchar_t* name : {L"c10", L"c9", L"B"})
        fakes.fileSystem.AddFolder(L"C:\\P\\" + std::wstring(name));
    for (const wchar_t* name : {L"d10.sheaf", L"d9.sheaf"})
        fakes.fileSystem.AddFile(L"C:\\P\\" + std::wstring(name));
    fakes.nameOrdering.naturalOrderAvailable = false;
    Start();
    const TreeItem computer = Open({L"Computer", L"C:"});
    const int before = fakes.nameOrdering.versionQueries;
    const TreeItem p = tree.Child(computer, L"P");
    tree.UserExpand(p);
    EXPECT_EQ(tree.ChildLabels(p), (Labels{L"B", L"c10", L"c9", L"d10.sheaf", L"d9.sheaf"}));
    EXPECT_EQ(fakes.nameOrdering.versionQueries - before, 1);

    EXPECT_TRUE(model.CompareNames(L"a10", L"a9"));
    fakes.nameOrdering.naturalOrderAvailable = true;
    EXPECT_FALSE(model.CompareNames(L"a10", L"a9"));
    EXPECT_TRUE(model.CompareNames(L"a9", L"a10"));
}

TEST(FolderTreeListing, SkipsDotEntriesAndKeepsTheListingOrderOfEqualNames) {
    FolderTreeFixture f;
    ScriptedSearch search;
    f.platform.fileSystem = &search;
    search.AddFolder(kDesktop);
    search.scripted[L"C:\\Deep\\*.*"] = {
        {L".", true}, {L"..", true},        {L"a1", true},         {L"a01", true}, {L"a001", true},
        {L"k", true}, {L"a1.sheaf", false}, {L"a01.sheaf", false}, {L"..x", true}, {L".", false}};
    search.AddFolder(L"C:\\Deep");
    f.Start();
    const TreeItem deep = f.Open({L"Computer", L"C:", L"Deep"});
    EXPECT_EQ(f.tree.ChildLabels(deep),
              (Labels{L"..x", L"a1", L"a01", L"a001", L"k", L"a1.sheaf", L"a01.sheaf"}));
    EXPECT_EQ(search.patterns.back(), L"C:\\Deep\\*.*");
}

TEST_F(FolderTreeModelTest, AnEmptyOrUnsearchableFolderLosesItsExpandButton) {
    fakes.fileSystem.AddFolder(L"C:\\Empty");
    fakes.fileSystem.AddFile(L"C:\\Empty\\readme.txt");
    fakes.fileSystem.AddFolder(L"C:\\Locked\\inner");
    fakes.fileSystem.FailSearchesIn(L"C:\\Locked");
    Start();
    const TreeItem drive = Open({L"Computer", L"C:"});
    for (const wchar_t* name : {L"Empty", L"Locked"}) {
        const TreeItem folder = tree.Child(drive, name);
        ASSERT_TRUE(tree.HasChildrenFlag(folder));
        tree.UserExpand(folder);
        EXPECT_FALSE(tree.HasChildrenFlag(folder)) << name;
        EXPECT_TRUE(tree.Children(folder).empty()) << name;
    }
}

TEST_F(FolderTreeModelTest, CollapsingFreesTheSubtreeAndTheNextExpansionListsAfresh) {
    fakes.driveTypes.Set(L"D:", kDriveFixed);
    fakes.fileSystem.AddFolder(L"D:\\Plans\\old\\older");
    Start();
    const TreeItem plans = Open({L"Computer", L"D:", L"Plans", L"old"});
    ASSERT_NE(plans, kNoTreeItem);
    const TreeItem drive = tree.Parent(tree.Parent(plans));
    const std::size_t aliveBefore = tree.AliveCount();

    tree.UserCollapse(drive);
    EXPECT_TRUE(tree.Children(drive).empty());
    EXPECT_EQ(tree.AliveCount(), aliveBefore - 3);
    EXPECT_TRUE(tree.HasChildrenFlag(drive)) << "the node keeps its expand button";

    fakes.fileSystem.AddFile(L"D:\\new.sheaf");
    tree.UserExpand(drive);
    EXPECT_EQ(tree.ChildLabels(drive), (Labels{L"Plans", L"new.sheaf"}));

    // A node that already has children is not listed again.
    const int searches = fakes.fileSystem.searchCount;
    model.OnItemExpanding(drive);
    EXPECT_EQ(fakes.fileSystem.searchCount, searches);
    EXPECT_EQ(tree.Children(drive).size(), 2u);
}

TEST_F(FolderTreeModelTest, EveryKindOfNodeCanBeCollapsedAndExpandedAgain) {
    fakes.fileSystem.AddFile(std::wstring(kDocuments) + L"\\hall.sheaf");
    fakes.fileSystem.AddFile(std::wstring(kDesktop) + L"\\site.sheaf");
    fakes.fileSystem.AddFile(L"C:\\Plans\\hall.sheaf");
    Start();
    // Each by the expand button and by the keyboard's Left and Right, the
    // control's own collapse and expansion; the next expansion shows what
    // was added in between.
    const struct {
        std::vector<std::wstring> path;
        std::wstring folder;
    } cases[] = {
        {{L"Documents"}, kDocuments},
        {{L"Computer", L"C:"}, L"C:"},
        {{L"Computer", L"C:", L"Plans"}, L"C:\\Plans"},
        {{}, kDesktop},
    };
    for (const bool byKey : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::PrintToString(c.path) + (byKey ? " by key" : " by button"));
            const TreeItem node = c.path.empty() ? tree.Root() : Open(c.path);
            ASSERT_NE(node, kNoTreeItem);
            ASSERT_TRUE(tree.IsExpanded(node));
            ASSERT_FALSE(tree.Children(node).empty());
            if (byKey) {
                tree.SetCaret(node);
                tree.DefaultKeyDown(FakeTree::kKeyLeft);
            } else {
                tree.UserCollapse(node);
            }
            EXPECT_FALSE(tree.IsExpanded(node));
            EXPECT_TRUE(tree.Children(node).empty());
            EXPECT_TRUE(tree.HasChildrenFlag(node)) << "the expand button stays";

            const std::wstring added = byKey ? L"added-by-key.sheaf" : L"added.sheaf";
            fakes.fileSystem.AddFile(c.folder + L"\\" + added);
            if (byKey)
                tree.DefaultKeyDown(FakeTree::kKeyRight);
            else
                tree.UserExpand(node);
            EXPECT_TRUE(tree.IsExpanded(node));
            EXPECT_NE(tree.Child(node, added), kNoTreeItem);
        }
    }
    EXPECT_NE(model.documentsNode(), kNoTreeItem) << "the root was listed afresh";
    EXPECT_EQ(model.GetNodePath(tree.Child(tree.Root(), L"added.sheaf")),
              std::wstring(kDesktop) + L"\\added.sheaf");
}

TEST_F(FolderTreeModelTest, ACollapseDeletesOnlyHiddenItemsWhileTheTreeIsNotDrawn) {
    for (int i = 0; i < 300; ++i)
        fakes.fileSystem.AddFile(L"C:\\Big\\plan" + std::to_wstring(i) + L".sheaf");
    fakes.fileSystem.AddFolder(L"C:\\Big\\inner\\deeper");
    Start();
    const TreeItem big = Open({L"Computer", L"C:", L"Big", L"inner"});
    ASSERT_NE(big, kNoTreeItem);
    tree.SetCaret(tree.Child(tree.Parent(big), L"plan7.sheaf"));
    const std::size_t alive = tree.AliveCount();
    const int redraws = tree.redraws;

    tree.UserCollapse(tree.Parent(big));
    EXPECT_EQ(tree.AliveCount(), alive - 302);
    EXPECT_EQ(tree.visibleDeletesWhileDrawing, 0);
    EXPECT_TRUE(tree.drawing) << "drawing resumes";
    EXPECT_EQ(tree.redraws, redraws + 1) << "and redraws the control once";
    EXPECT_EQ(tree.Label(tree.Caret()), L"Big") << "the caret left the branch first";

    // Closing the page with a big folder open deletes without drawing too.
    tree.UserExpand(tree.Caret());
    model.DeleteAllNodes();
    EXPECT_EQ(tree.AliveCount(), 0u);
    EXPECT_EQ(tree.visibleDeletesWhileDrawing, 0);
    EXPECT_TRUE(tree.drawing);
}

TEST_F(FolderTreeModelTest, CollectsUsableDrivesInLetterOrder) {
    const struct {
        const wchar_t* drive;
        std::uint32_t type;
        bool kept;
    } cases[] = {
        {L"Z:", 4, true}, {L"A:", 2, true},  {L"B:", 0, false}, {L"D:", 5, true},
        {L"E:", 6, true}, {L"F:", 1, false}, {L"G:", 7, false}, {L"H:", 0xFFFFFFFF, false},
    };
    Labels expected;
    for (const auto& c : cases) fakes.driveTypes.Set(c.drive, c.type);
    for (const wchar_t* d : {L"A:", L"C:", L"D:", L"E:", L"Z:"}) expected.push_back(d);
    model.CollectDrives();
    EXPECT_EQ(model.driveNames(), expected);
    ASSERT_EQ(fakes.driveTypes.asked.size(), 26u);
    EXPECT_EQ(fakes.driveTypes.asked.front(), L"A:\\");
    EXPECT_EQ(fakes.driveTypes.asked.back(), L"Z:\\");
}

TEST_F(FolderTreeModelTest, DrivesShowTheirTypeAsItIsWhenTheComputerIsExpanded) {
    fakes.driveTypes.Set(L"D:", kDriveCdRom);
    fakes.driveTypes.Set(L"Q:", kDriveRemote);
    Start();
    fakes.driveTypes.Set(L"D:", kDriveNoRootDirectory);  // the disc was taken out
    const TreeItem computer = Open({L"Computer"});
    EXPECT_EQ(tree.ChildLabels(computer), (Labels{L"C:", L"D:", L"Q:"}));
    const int images[] = {3, 1, 4};
    int i = 0;
    for (TreeItem drive : tree.Children(computer)) {
        EXPECT_EQ(tree.Image(drive), images[i]);
        EXPECT_EQ(tree.SelectedImage(drive), images[i++]);
        EXPECT_TRUE(tree.HasChildrenFlag(drive));
    }
}

TEST_F(FolderTreeModelTest, TheComputerWithoutDrivesKeepsItsExpandButton) {
    fakes.driveTypes.types.clear();
    Start();
    const TreeItem computer = Open({L"Computer"});
    EXPECT_TRUE(tree.Children(computer).empty());
    EXPECT_TRUE(tree.HasChildrenFlag(computer));
}

TEST_F(FolderTreeModelTest, NodePathsFollowTheirChain) {
    fakes.fileSystem.AddFolder(L"C:\\Plans\\Sub");
    fakes.fileSystem.AddFolder(std::wstring(kDesktop) + L"\\Desk");
    fakes.fileSystem.AddFile(std::wstring(kDesktop) + L"\\lobby.sheaf");
    fakes.fileSystem.AddFolder(std::wstring(kDocuments) + L"\\Mine");
    Start();
    const TreeItem root = tree.Root();
    const TreeItem sub = Open({L"Computer", L"C:", L"Plans", L"Sub"});
    const TreeItem mine = Open({L"Documents", L"Mine"});
    const struct {
        TreeItem node;
        std::wstring path;
    } cases[] = {
        {root, kDesktop},
        {model.computerNode(), L""},
        {model.networkNode(), L"Network"},
        {model.documentsNode(), kDocuments},
        {mine, std::wstring(kDocuments) + L"\\Mine"},
        {tree.Parent(tree.Parent(sub)), L"C:"},
        {sub, L"C:\\Plans\\Sub"},
        {tree.Child(root, L"Desk"), std::wstring(kDesktop) + L"\\Desk"},
        {tree.Child(root, L"lobby.sheaf"), std::wstring(kDesktop) + L"\\lobby.sheaf"},
    };
    for (const auto& c : cases) EXPECT_EQ(model.GetNodePath(c.node), c.path);

    // Without a Documents folder the node counts as a folder on the Desktop.
    fakes.shellFolders.documents.reset();
    EXPECT_EQ(model.GetNodePath(model.documentsNode()), std::wstring(kDesktop) + L"\\Documents");
    fakes.shellFolders.desktop.reset();
    EXPECT_EQ(model.GetNodePath(root), L"");
    EXPECT_EQ(model.GetNodePath(tree.Child(root, L"Desk")), L"\\Desk");
}

TEST(FolderTreeListing, WithoutADesktopTheRootSearchesTheBarePattern) {
    FolderTreeFixture f;
    ScriptedSearch search;
    f.platform.fileSystem = &search;
    f.fakes.shellFolders.desktop.reset();
    search.scripted[L"\\*.*"] = {{L"loose.sheaf", false}};
    f.Start();
    EXPECT_EQ(search.patterns, (std::vector<std::wstring>{L"\\*.*"}));
    EXPECT_EQ(f.tree.ChildLabels(f.tree.Root()).back(), L"loose.sheaf");
}

TEST_F(FolderTreeModelTest, TellsDriveNames) {
    fakes.driveTypes.Set(L"D:", kDriveRemovable);
    model.CollectDrives();
    const struct {
        const wchar_t* text;
        bool drive;
    } cases[] = {{L"C:", true}, {L"c:", true},    {L"D:", true}, {L"E:", false},
                 {L"C", false}, {L"C:\\", false}, {L"", false},  {L"CC:", false}};
    for (const auto& c : cases) EXPECT_EQ(model.IsDriveName(c.text), c.drive) << c.text;
}

// The network of the tests: a domain, a server with shares, the root of the
// network and an entry after it.
void SetUpNetwork(FakeNetworkEnumeration& network) {
    network.SetContext({0,
                        {MakeNetworkResource(2, L"\\\\SRV1"), MakeNetworkResource(1, L"SHEAFNET"),
                         MakeNetworkResource(7, std::nullopt, L"Entire Network"),
                         MakeNetworkResource(2, L"\\\\LATE")}});
    network.SetBelow(L"\\\\SRV1", {0,
                                   {MakeNetworkResource(3, L"\\\\SRV1\\Plans"),
                                    MakeNetworkResource(3, L"\\\\SRV1\\archive"),
                                    MakeNetworkResource(7, L"after")}});
    network.SetBelow(L"after", {0, {MakeNetworkResource(3, L"x")}});
}

TEST_F(FolderTreeModelTest, ListsTheNetworkSortedAndStopsTheFirstLevelAtItsRoot) {
    SetUpNetwork(fakes.network);
    Start();
    const TreeItem network = Open({L"Network"});
    EXPECT_EQ(tree.ChildLabels(network), (Labels{L"Entire Network", L"SHEAFNET", L"SRV1"}));
    ASSERT_EQ(fakes.network.requests.size(), 1u);
    EXPECT_EQ(fakes.network.requests[0].scope, 5u);
    EXPECT_FALSE(fakes.network.requests[0].parent.has_value());

    const TreeItem server = tree.Child(network, L"SRV1");
    EXPECT_EQ(tree.Image(server), 9);
    EXPECT_EQ(tree.SelectedImage(server), 9);
    EXPECT_EQ(tree.Image(tree.Child(network, L"SHEAFNET")), 8);
    EXPECT_EQ(tree.Image(tree.Child(network, L"Entire Network")), 14);
    ASSERT_NE(model.NetworkRecord(server), nullptr);
    EXPECT_EQ(*model.NetworkRecord(server), MakeNetworkResource(2, L"\\\\SRV1"));

    // Below a server: scope 2 with its record; shares are plain nodes; the
    // root type does not stop a level below the first.
    tree.UserExpand(server);
    ASSERT_EQ(fakes.network.requests.size(), 2u);
    EXPECT_EQ(fakes.network.requests[1].scope, 2u);
    EXPECT_EQ(fakes.network.requests[1].parent, MakeNetworkResource(2, L"\\\\SRV1"));
    EXPECT_EQ(tree.ChildLabels(server), (Labels{L"after", L"archive", L"Plans"}));
    const TreeItem share = tree.Child(server, L"Plans");
    EXPECT_EQ(tree.Image(share), 1);
    EXPECT_EQ(tree.SelectedImage(share), 0);
    EXPECT_TRUE(tree.HasChildrenFlag(share));
    EXPECT_EQ(model.NetworkRecord(share), nullptr);
    EXPECT_EQ(model.GetNodePath(share), L"\\\\SRV1\\Plans");
    EXPECT_EQ(model.GetNodePath(server), L"\\\\SRV1");

    // A container without two leading backslashes extends the path.
    const TreeItem after = tree.Child(server, L"after");
    EXPECT_EQ(model.GetNodePath(after), L"\\\\SRV1\\after");
}

TEST_F(FolderTreeModelTest, NetworkLabelsComeFromRemoteNameElseComment) {
    const struct {
        std::uint32_t displayType;
        std::optional<std::wstring> remote;
        std::optional<std::wstring> comment;
        std::wstring label;
        int image;
    } cases[] = {
        {2, L"\\\\one", L"ignored", L"one", 9},
        {2, L"", L"by comment", L"by comment", 9},
        {2, std::nullopt, std::nullopt, L"", 9},
        {1, L"\\single", std::nullopt, L"single", 8},
        {1, L"\\\\\\three", std::nullopt, L"\\three", 8},
        {3, L"\\\\srv\\share\\deep", std::nullopt, L"share\\deep", 1},
        {3, L"plain", std::nullopt, L"plain", 1},
        {0, L"generic", std::nullopt, L"generic", 7},
        {11, L"nds", std::nullopt, L"nds", 18},
        {40, L"unknown kind", std::nullopt, L"unknown kind", 7},
    };
    NetworkListing listing;
    for (const auto& c : cases)
        listing.entries.push_back(MakeNetworkResource(c.displayType, c.remote, c.comment));
    fakes.network.SetContext(listing);
    Start();
    const TreeItem network = Open({L"Network"});
    ASSERT_EQ(tree.Children(network).size(), std::size(cases));
    for (const auto& c : cases) {
        const TreeItem node = tree.Child(network, c.label);
        ASSERT_NE(node, kNoTreeItem) << c.label;
        EXPECT_EQ(tree.Image(node), c.image) << c.label;
        EXPECT_EQ(model.NetworkRecord(node) == nullptr, c.displayType == 3) << c.label;
    }
}

TEST_F(FolderTreeModelTest, ANetworkThatGivesNothingLosesItsExpandButton) {
    const NetworkListing cases[] = {
        {1222, {}}, {259, {}}, {0, {}}, {5, {MakeNetworkResource(2, L"\\\\X")}}};
    for (const auto& listing : cases) {
        FolderTreeFixture f;
        f.fakes.network.SetContext(listing);
        f.Start();
        const TreeItem network = f.Open({L"Network"});
        EXPECT_FALSE(f.tree.HasChildrenFlag(network)) << listing.error;
        EXPECT_TRUE(f.tree.Children(network).empty()) << listing.error;
    }
}

TEST_F(FolderTreeModelTest, SpecialAndNetworkNodesNamedLikeDocumentsHaveNoExpandButton) {
    labels.texts[IDS_TREE_COMPUTER] = L"My.Sheaf";
    fakes.network.SetContext({0,
                              {MakeNetworkResource(2, L"\\\\site.sheafx"),
                               MakeNetworkResource(3, L"\\\\srv\\plans.sheaf")}});
    Start();
    EXPECT_FALSE(tree.HasChildrenFlag(model.computerNode()));
    EXPECT_TRUE(tree.HasChildrenFlag(model.documentsNode()));
    const TreeItem network = Open({L"Network"});
    for (TreeItem node : tree.Children(network))
        EXPECT_FALSE(tree.HasChildrenFlag(node)) << tree.Label(node);
}

TEST_F(FolderTreeModelTest, OnlyFoldersSharesAndDocumentsAreEntryCandidates) {
    SetUpNetwork(fakes.network);
    fakes.fileSystem.AddFile(L"C:\\Plans\\hall.sheaf");
    fakes.fileSystem.AddFile(std::wstring(kDesktop) + L"\\lobby.sheaf");
    fakes.fileSystem.AddFile(std::wstring(kDocuments) + L"\\mine.sheaf");
    Start();
    const TreeItem root = tree.Root();
    const TreeItem plans = Open({L"Computer", L"C:", L"Plans"});
    const TreeItem drive = tree.Parent(plans);
    const TreeItem network = Open({L"Network"});
    const TreeItem server = tree.Child(network, L"SRV1");
    tree.UserExpand(server);
    Open({L"Documents"});

    using C = std::optional<EntryCandidate>;
    const struct {
        const char* what;
        TreeItem node;
        C candidate;
    } cases[] = {
        {"root", root, std::nullopt},
        {"Documents", model.documentsNode(), std::nullopt},
        {"Computer", model.computerNode(), std::nullopt},
        {"Network", model.networkNode(), std::nullopt},
        {"drive", drive, std::nullopt},
        {"server", server, std::nullopt},
        {"domain", tree.Child(network, L"SHEAFNET"), std::nullopt},
        {"network root", tree.Child(network, L"Entire Network"), std::nullopt},
        {"share", tree.Child(server, L"Plans"), EntryCandidate{L"Plans", L"\\\\SRV1"}},
        {"folder on a drive", plans, EntryCandidate{L"Plans", L"C:"}},
        {"document in a folder", tree.Child(plans, L"hall.sheaf"),
         EntryCandidate{L"hall.sheaf", L"C:\\Plans"}},
        {"document on the Desktop", tree.Child(root, L"lobby.sheaf"),
         EntryCandidate{L"lobby.sheaf", kDesktop}},
        {"document in Documents", tree.Child(model.documentsNode(), L"mine.sheaf"),
         EntryCandidate{L"mine.sheaf", kDocuments}},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.node, kNoTreeItem) << c.what;
        EXPECT_EQ(model.GetEntryCandidate(c.node), c.candidate) << c.what;
    }
}

TEST_F(FolderTreeModelTest, APathWithoutBackslashIsTakenWholeAsTheFolder) {
    // With an empty label on the Network node, a share at its first level has
    // a path without any backslash.
    labels.texts[IDS_TREE_NETWORK] = L"";
    fakes.network.SetContext({0, {MakeNetworkResource(3, L"loose")}});
    Start();
    tree.UserExpand(model.networkNode());
    const TreeItem share = tree.Child(model.networkNode(), L"loose");
    EXPECT_EQ(model.GetNodePath(share), L"loose");
    EXPECT_EQ(model.GetEntryCandidate(share), (EntryCandidate{L"loose", L"loose"}));
}

TEST_F(FolderTreeModelTest, CollapsingTheRootForgetsTheSpecialNodesAndTheNetworkRecords) {
    SetUpNetwork(fakes.network);
    Start();
    const TreeItem network = Open({L"Network"});
    const TreeItem server = tree.Child(network, L"SRV1");
    tree.UserExpand(server);
    const TreeItem after = tree.Child(server, L"after");
    ASSERT_NE(model.NetworkRecord(after), nullptr);

    tree.UserCollapse(network);
    EXPECT_EQ(model.NetworkRecord(server), nullptr);
    EXPECT_EQ(model.NetworkRecord(after), nullptr);
    EXPECT_FALSE(tree.IsAlive(server));

    tree.UserCollapse(tree.Root());
    EXPECT_EQ(model.documentsNode(), kNoTreeItem);
    EXPECT_EQ(model.networkNode(), kNoTreeItem);
    EXPECT_EQ(tree.AliveCount(), 1u);
    tree.UserExpand(tree.Root());
    EXPECT_NE(model.networkNode(), kNoTreeItem);
    EXPECT_EQ(tree.Label(model.networkNode()), L"Network");

    model.DeleteAllNodes();
    EXPECT_EQ(tree.AliveCount(), 0u);
    EXPECT_EQ(tree.Root(), kNoTreeItem);
    EXPECT_EQ(model.networkNode(), kNoTreeItem);
}

}  // namespace
