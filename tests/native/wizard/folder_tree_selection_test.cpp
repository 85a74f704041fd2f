// The folder tree model and the multi-select rules on one tree, wired as the
// page and the control wire them: the rules see a collapse first, then the
// page's model frees the branch.
#include <gtest/gtest.h>

#include "native/wizard/folder_tree_fixture.h"
#include "wizard/multi_select_tree.h"

namespace {

struct SelectableFolderTree : FolderTreeFixture {
    SelectableFolderTree() : rules(tree) {
        tree.onItemExpanding = [this](TreeItem item, bool expand) {
            rules.OnItemExpanding(item, !expand);
            if (expand)
                model.OnItemExpanding(item);
            else
                model.OnItemCollapsing(item);
        };
        tree.onSelChanged = [this] { return rules.OnSelChanged(); };
        fakes.fileSystem.AddFile(L"C:\\Plans\\hall.sheaf");
        fakes.fileSystem.AddFile(L"C:\\Plans\\lobby.sheaf");
        fakes.fileSystem.AddFile(L"C:\\site.sheaf");
        Start();
    }
    void Click(TreeItem item, MouseKeys keys = {}) {
        rules.OnLButtonDown({item, true}, keys, {5, 5});
        rules.OnLButtonUp(keys, {5, 5});
    }
    std::vector<EntryCandidate> SelectedCandidates() {
        std::vector<EntryCandidate> found;
        for (TreeItem at = rules.FirstSelected(); at != kNoTreeItem; at = rules.NextSelected(at))
            if (auto candidate = model.GetEntryCandidate(at)) found.push_back(*candidate);
        return found;
    }
    CMultiSelectTree rules;
};

TEST(FolderTreeSelection, ACollapsedFolderTakesItsSelectionAndItsItemsAway) {
    SelectableFolderTree t;
    const TreeItem plans = t.Open({L"Computer", L"C:", L"Plans"});
    const TreeItem drive = t.tree.Parent(plans);
    const TreeItem hall = t.tree.Child(plans, L"hall.sheaf");
    const TreeItem lobby = t.tree.Child(plans, L"lobby.sheaf");
    const TreeItem site = t.tree.Child(drive, L"site.sheaf");
    t.Click(hall);
    t.Click(site, {true, false});
    EXPECT_EQ(t.SelectedCandidates(), (std::vector<EntryCandidate>{{L"hall.sheaf", L"C:\\Plans"},
                                                                   {L"lobby.sheaf", L"C:\\Plans"},
                                                                   {L"Users", L"C:"},
                                                                   {L"site.sheaf", L"C:"}}));

    t.tree.UserCollapse(plans);
    EXPECT_FALSE(t.tree.IsAlive(hall));
    EXPECT_FALSE(t.tree.IsAlive(lobby));
    EXPECT_EQ(t.SelectedCandidates(),
              (std::vector<EntryCandidate>{{L"Users", L"C:"}, {L"site.sheaf", L"C:"}}));

    // The anchor was freed with its folder: a Shift+click ranges from the
    // caret instead of touching it.
    t.Click(plans, {true, false});
    EXPECT_EQ(t.SelectedCandidates(),
              (std::vector<EntryCandidate>{
                  {L"Plans", L"C:"}, {L"Users", L"C:"}, {L"site.sheaf", L"C:"}}));
}

}  // namespace
