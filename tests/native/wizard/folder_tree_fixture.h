// A folder tree model over the fake platform and an in-memory tree whose
// expand and collapse announcements reach the model, as the page forwards
// them.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "native/platform/narrow.h"
#include "native/wizard/tree_labels.h"
#include "platform/fake/fake_platform.h"
#include "settings/resource_ids.h"
#include "wizard/fake/fake_tree.h"
#include "wizard/folder_tree_model.h"

// Readable candidates in test failures.
inline void PrintTo(const EntryCandidate& c, std::ostream* os) {
    *os << '{' << nativetest::Narrow(c.name) << ", " << nativetest::Narrow(c.folder) << '}';
}

inline constexpr wchar_t kDesktop[] = L"C:\\Users\\ann\\Desktop";
inline constexpr wchar_t kDocuments[] = L"C:\\Users\\ann\\Documents";

struct FolderTreeFixture {
    FolderTreeFixture() : platform(fakes.platform()), model(platform, tree, labels) {
        fakes.shellFolders.desktop = kDesktop;
        fakes.shellFolders.documents = kDocuments;
        fakes.fileSystem.AddFolder(kDesktop);
        fakes.fileSystem.AddFolder(kDocuments);
        fakes.driveTypes.Set(L"C:", kDriveFixed);
        tree.onItemExpanding = [this](TreeItem item, bool expand) {
            if (expand)
                model.OnItemExpanding(item);
            else
                model.OnItemCollapsing(item);
        };
    }

    void Start() {
        model.CollectDrives();
        model.InitFolderTree();
    }
    // Expands the nodes named by labels, one level after the other from the
    // root, and returns the last.
    TreeItem Open(const std::vector<std::wstring>& labels) {
        TreeItem at = tree.Root();
        for (const std::wstring& label : labels) {
            const TreeItem child = tree.Child(at, label);
            if (child == kNoTreeItem) return kNoTreeItem;
            at = child;
            tree.UserExpand(at);
        }
        return at;
    }

    FakePlatform fakes;
    Platform platform;
    FakeTree tree;
    TreeLabels labels;
    CFolderTreeModel model;
};
