/*
 * Fills a tree control level by level from the desktop folder, the drives and the network, and
 * turns a node back into a path. OnItemExpanding lists an empty node through PopulateNode, which
 * picks the kind of listing from the three special handles and records_; OnItemCollapsing deletes
 * the children again. Those handles and records must be dropped before the tree items they name.
 * CollectDrives has to run before the Computer node is expanded, since ListDrives and IsDriveName
 * read the list it builds.
 */
#include "wizard/folder_tree_model.h"

#include <algorithm>

#include "jobfile/job_documents.h"
#include "platform/drive_types.h"
#include "platform/file_system.h"
#include "platform/name_ordering.h"
#include "platform/natural_order.h"
#include "platform/shell_folders.h"
#include "settings/resource_ids.h"

namespace {

// A range test, which works because the usable types are numbered without a gap; unknown and
// missing roots lie below removable.
bool IsUsableDriveType(std::uint32_t type) {
    return type >= kDriveRemovable && type <= kDriveRamDisk;
}

// The label of a network entry: its remote name, else its comment, without
// up to two leading backslashes; a share keeps only the part after the first
// backslash left (a server name followed by the share name).
std::wstring NetworkLabel(const NetworkResource& entry) {
    // A share named \\server\docs loses its two leading backslashes, then everything up to the
    // next one, and shows as docs. A server named \\server shows as server.
    std::wstring label = entry.remoteName.value_or(L"");
    if (label.empty()) label = entry.comment.value_or(L"");
    for (int dropped = 0; dropped < 2 && !label.empty() && label.front() == L'\\'; ++dropped)
        label.erase(0, 1);
    if (entry.displayType == kNetworkDisplayShare) {
        const auto slash = label.find(L'\\');
        if (slash != std::wstring::npos) label.erase(0, slash + 1);
    }
    return label;
}

bool StartsWithTwoBackslashes(const std::optional<std::wstring>& text) {
    return text && text->size() >= 2 && (*text)[0] == L'\\' && (*text)[1] == L'\\';
}

}  // namespace

CFolderTreeModel::CFolderTreeModel(const Platform& platform, ITreeStore& tree,
                                   IResourceStrings& strings)
    : platform_(platform), tree_(tree), strings_(strings) {}

void CFolderTreeModel::CollectDrives() {
    std::vector<std::wstring> drives;
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        // Kept without the backslash, so the name can serve as label and path part; the type query
        // needs the root form and adds it.
        const std::wstring name{letter, L':'};
        if (IsUsableDriveType(platform_.driveTypes->DriveType(name + L"\\")))
            drives.push_back(name);
    }
    driveNames_ = std::move(drives);
}

bool CFolderTreeModel::CompareNames(const std::wstring& a, const std::wstring& b) {
    INameOrdering& ordering = *platform_.nameOrdering;
    const int order = ordering.NaturalOrderAvailable() ? ordering.CompareNaturally(a, b)
                                                       : ordering.CompareIgnoringCase(a, b);
    // Equal names give false, as a strict ordering requires.
    return order < 0;
}

void CFolderTreeModel::SortNames(std::vector<std::wstring>& names, bool natural) {
    if (names.size() < 2) return;
    INameOrdering& ordering = *platform_.nameOrdering;
    // A merge sort: names that compare equal keep the listing's order.
    if (natural)
        std::stable_sort(names.begin(), names.end(), [&](const auto& a, const auto& b) {
            return ordering.CompareNaturally(a, b) < 0;
        });
    else
        std::stable_sort(names.begin(), names.end(), [&](const auto& a, const auto& b) {
            return ordering.CompareIgnoringCase(a, b) < 0;
        });
}

TreeItem CFolderTreeModel::InsertSpecial(TreeItem parent, unsigned labelId, int image) {
    std::wstring label = strings_.ResourceString(labelId);
    const bool hasChildren = !IsSheafFile(label);
    return tree_.InsertItem(parent, ITreeStore::Place::Last,
                            {std::move(label), image, image, hasChildren});
}

void CFolderTreeModel::InitFolderTree() {
    const TreeItem root = InsertSpecial(kNoTreeItem, IDS_TREE_DESKTOP, kImageDesktop);
    // Listed here, so the root is filled whether or not the control announces
    // its first expansion; an announcement finds it filled.
    OnItemExpanding(root);
    tree_.Expand(root);
    tree_.SetCaret(kNoTreeItem);
}

void CFolderTreeModel::OnItemExpanding(TreeItem node) {
    // A node that already has children is left as it is; listing it again would add everything
    // twice.
    if (tree_.FirstChild(node) != kNoTreeItem) return;
    PopulateNode(node, GetNodePath(node));
}

void CFolderTreeModel::OnItemCollapsing(TreeItem node) {
    // A collapse of our own making, should the control announce it.
    if (collapsing_) return;
    // Reset by its destructor, so the flag is cleared even if the deletion throws.
    const ScopedFlag collapsing(collapsing_);
    DeleteChildNodes(node);
}

bool CFolderTreeModel::PopulateNode(TreeItem node, const std::wstring& path) {
    const bool isRoot = tree_.Parent(node) == kNoTreeItem;
    bool found = false;
    if (isRoot) {
        documentsNode_ = InsertSpecial(node, IDS_TREE_DOCUMENTS, kImageDocuments);
        computerNode_ = InsertSpecial(node, IDS_TREE_COMPUTER, kImageComputer);
        networkNode_ = InsertSpecial(node, IDS_TREE_NETWORK, kImageNetwork);
        found = ListFolder(node, path);
    } else if (node == networkNode_) {
        found = ListNetwork(node, true);
    } else if (node == computerNode_) {
        found = ListDrives(node);
    } else if (records_.count(node)) {
        // Only network containers have a record. Shares have none, so they fall through to
        // ListFolder and are read by path like folders and drives.
        found = ListNetwork(node, false);
    } else {
        found = ListFolder(node, path);
    }
    // Taking the flag away removes the expand button of a node that turned out empty. For the
    // root, found ignores the three special nodes, so the root is left out.
    if (!found && !isRoot) tree_.SetHasChildren(node, false);
    return found;
}

bool CFolderTreeModel::ListFolder(TreeItem parent, const std::wstring& path) {
    std::vector<FileEntry> entries = platform_.fileSystem->FindEntries(path + L"\\*.*");
    std::vector<std::wstring> folders, documents;
    for (FileEntry& entry : entries) {
        if (entry.isDirectory) {
            if (entry.name == L"." || entry.name == L"..") continue;
            folders.push_back(std::move(entry.name));
        } else if (IsSheafFile(entry.name)) {
            documents.push_back(std::move(entry.name));
        }
    }
    entries.clear();
    if (folders.size() > 1 || documents.size() > 1) {
        // The platform's version is asked once for the whole listing.
        const bool natural = platform_.nameOrdering->NaturalOrderAvailable();
        SortNames(folders, natural);
        SortNames(documents, natural);
    }
    for (std::wstring& name : folders)
        tree_.InsertItem(parent, ITreeStore::Place::Last,
                         {std::move(name), kImageFolder, kImageFolderSelected, true});
    for (std::wstring& name : documents)
        tree_.InsertItem(parent, ITreeStore::Place::Last,
                         {std::move(name), kImageDocument, kImageDocument, false});
    // The names were moved out, but the vectors still hold their emptied elements, so these tests
    // still tell whether anything was listed.
    return !folders.empty() || !documents.empty();
}

bool CFolderTreeModel::ListNetwork(TreeItem parent, bool firstLevel) {
    // The Network node has no record, so below is null and the context scope is listed; a
    // container passes its own record and lists what lies under it.
    const NetworkResource* below = NetworkRecord(parent);
    NetworkListing listing =
        platform_.network->ListResources(below ? kNetworkScopeGlobal : kNetworkScopeContext, below);
    if (listing.error != 0 || listing.entries.empty()) return false;

    for (NetworkResource& entry : listing.entries) {
        std::wstring label = NetworkLabel(entry);
        const bool hasChildren = !IsSheafFile(label);
        if (entry.displayType == kNetworkDisplayShare) {
            // Gets no entry in records_, which makes the share count as a folder in PopulateNode
            // and as a possible job entry in GetEntryCandidate.
            tree_.InsertItem(parent, ITreeStore::Place::Sorted,
                             {std::move(label), kImageFolder, kImageFolderSelected, hasChildren});
            continue;
        }
        // The display type comes from the network provider: one without an
        // image of its own gets the generic network picture.
        const int image = entry.displayType <= kLastDisplayTypeImage
                              ? kImageNetwork + static_cast<int>(entry.displayType)
                              : kImageNetwork;
        // Read before entry is moved into records_, because the test after the move still needs
        // it.
        const std::uint32_t displayType = entry.displayType;
        const TreeItem node = tree_.InsertItem(parent, ITreeStore::Place::Sorted,
                                               {std::move(label), image, image, hasChildren});
        records_[node] = std::move(entry);
        // On the first level the listing ends with the first root entry; entries before it stay
        // and later ones are dropped.
        if (firstLevel && displayType == kNetworkDisplayRoot) break;
    }
    return true;
}

bool CFolderTreeModel::ListDrives(TreeItem parent) {
    for (const std::wstring& name : driveNames_) {
        // The type is asked again: the image shows the drive as it is now.
        const std::uint32_t type = platform_.driveTypes->DriveType(name + L"\\");
        const int image =
            type <= kDriveRamDisk ? static_cast<int>(type) : static_cast<int>(kDriveUnknown);
        tree_.InsertItem(parent, ITreeStore::Place::Sorted,
                         {name, image, image, !IsSheafFile(name)});
    }
    // True even with no drives, so PopulateNode leaves the Computer node its expand button.
    return true;
}

// Strictly below: a node is not inside itself, so DeleteChildNodes keeps the record of the
// collapsed container and it can be listed again.
bool CFolderTreeModel::IsInside(TreeItem item, TreeItem ancestor) {
    for (TreeItem at = tree_.Parent(item); at != kNoTreeItem; at = tree_.Parent(at))
        if (at == ancestor) return true;
    return false;
}

void CFolderTreeModel::DeleteChildNodes(TreeItem node) {
    // What the model keeps of the branch goes first: the special nodes and
    // the network records, a few nodes whatever the size of the branch.
    for (TreeItem* special : {&documentsNode_, &computerNode_, &networkNode_})
        if (*special != kNoTreeItem && IsInside(*special, node)) *special = kNoTreeItem;
    // Has to happen while the items still exist, because IsInside climbs through tree_.Parent, and
    // a deleted handle may no longer be asked for its parent.
    std::erase_if(records_, [&](const auto& record) { return IsInside(record.first, node); });
    // The control deletes the items itself, hidden first: one message each
    // would cost a real control a search through all its items every time.
    const RedrawPause pause(tree_);
    tree_.CollapseAndDeleteChildren(node);
}

void CFolderTreeModel::DeleteAllNodes() {
    records_.clear();
    documentsNode_ = computerNode_ = networkNode_ = kNoTreeItem;
    const RedrawPause pause(tree_);
    // Each top-level item goes with everything below it.
    for (TreeItem top = tree_.Root(); top != kNoTreeItem; top = tree_.Root()) tree_.DeleteItem(top);
}

// Builds the path from the top down. The root gives the desktop folder and Computer gives an empty
// path, so Computer, C:, Work becomes C:\Work. An ordinary folder under the root starts from the
// desktop path.
std::wstring CFolderTreeModel::GetNodePath(TreeItem node) {
    std::vector<TreeItem> chain;  // from the node up to the top-level item
    for (TreeItem at = node; at != kNoTreeItem; at = tree_.Parent(at)) chain.push_back(at);
    if (chain.empty()) return {};
    std::reverse(chain.begin(), chain.end());
    const std::wstring desktop = platform_.shellFolders->DesktopFolder().value_or(L"");
    if (chain.size() == 1) return desktop;

    const TreeItem top = chain[1];
    std::wstring path;
    std::optional<std::wstring> documents;
    if (top == computerNode_) {
        path.clear();
    } else if (top == documentsNode_ && (documents = platform_.shellFolders->DocumentsFolder())) {
        // If the documents folder can't be found, the condition above fails and the node is
        // treated as a folder of that label on the desktop.
        path = *documents;
    } else if (top == networkNode_) {
        path = tree_.Label(top);
    } else {
        path = desktop + L"\\" + tree_.Label(top);
    }
    for (std::size_t i = 2; i < chain.size(); ++i) {
        const NetworkResource* record = NetworkRecord(chain[i]);
        // A full network name replaces all that was built so far: below a container recorded as
        // \\server, the share docs gives \\server\docs. Records without the two backslashes just
        // add their label.
        if (record && StartsWithTwoBackslashes(record->remoteName)) {
            path = *record->remoteName;
            continue;
        }
        // Skipped while the path is empty, so a drive under Computer starts with its letter and
        // not with a backslash.
        if (!path.empty()) path += L"\\";
        path += tree_.Label(chain[i]);
    }
    return path;
}

bool CFolderTreeModel::IsDriveName(const std::wstring& text) const {
    const std::wstring root = text + L"\\";
    return std::any_of(driveNames_.begin(), driveNames_.end(), [&](const std::wstring& drive) {
        return CompareIgnoringCaseOrder(root, drive + L"\\") == 0;
    });
}

// Also true for kNoTreeItem while one of the three is unset, so callers should rule that out
// first.
bool CFolderTreeModel::IsSpecial(TreeItem node) const {
    return node == documentsNode_ || node == computerNode_ || node == networkNode_;
}

std::optional<EntryCandidate> CFolderTreeModel::GetEntryCandidate(TreeItem node) {
    // The test for no item comes first, as tree_.Parent needs a real one.
    if (node == kNoTreeItem || tree_.Parent(node) == kNoTreeItem || IsSpecial(node) ||
        records_.count(node))
        return std::nullopt;
    std::wstring label = tree_.Label(node);
    if (IsDriveName(label)) return std::nullopt;
    std::wstring folder = GetNodePath(node);
    // The last part is the node's own label, so cutting it leaves the parent: C:\Work\Reports
    // gives the name Reports and the folder C:\Work.
    const auto slash = folder.find_last_of(L'\\');
    if (slash != std::wstring::npos) folder.erase(slash);
    return EntryCandidate{std::move(label), std::move(folder)};
}

// The pointer leads into records_. Adding other records leaves it valid, but it dangles once
// DeleteChildNodes or DeleteAllNodes removes this one.
const NetworkResource* CFolderTreeModel::NetworkRecord(TreeItem node) const {
    auto it = records_.find(node);
    return it == records_.end() ? nullptr : &it->second;
}
