// What the file selection page's folder tree holds: the Desktop as its root,
// the Documents, Computer and Network nodes, drives, folders, Sheaf documents
// and the network, each listed when its node is expanded and thrown away when
// it is collapsed. The page forwards the tree's expand and collapse
// announcements (showing the wait cursor meanwhile) and attaches the image
// list of bitmap 2005 before InitFolderTree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/network_enumeration.h"
#include "platform/platform.h"
#include "settings/resource_strings.h"
#include "wizard/tree_store.h"

// The name and folder of the job entry a node would make.
struct EntryCandidate {
    std::wstring name;
    std::wstring folder;
    bool operator==(const EntryCandidate&) const = default;
};

class CFolderTreeModel {
  public:
    // Images of bitmap 2005.
    static constexpr int kImageFolderSelected = 0;
    static constexpr int kImageFolder = 1;
    static constexpr int kImageNetwork = 7;  // also network containers: 7 + display type
    static constexpr int kImageComputer = 9;
    static constexpr int kImageDocument = 11;
    static constexpr int kImageDesktop = 17;
    static constexpr int kImageDocuments = 18;
    // The highest display type with an image of its own (7 + 11 = 18).
    static constexpr std::uint32_t kLastDisplayTypeImage = 11;

    // Uses the platform's file system, shell folders, drive types, network
    // and name ordering; all references must outlive the model.
    CFolderTreeModel(const Platform& platform, ITreeStore& tree, IResourceStrings& strings);

    // Keeps the drives A: to Z: of type removable, fixed, remote, CD-ROM or
    // RAM disk, in letter order. Once, when the page is initialised.
    void CollectDrives();
    const std::vector<std::wstring>& driveNames() const { return driveNames_; }

    // Inserts the root as the only top-level item, lists it and expands it;
    // leaves no item selected.
    void InitFolderTree();
    // The tree announces that a node is about to expand or collapse. A
    // collapse hides the node's children and deletes them; the node keeps
    // its expand button, and its next expansion lists it afresh.
    void OnItemExpanding(TreeItem node);
    void OnItemCollapsing(TreeItem node);

    // Fills the children of a node being expanded; false when nothing was
    // found (the node's expand button is then removed, except on the root).
    bool PopulateNode(TreeItem node, const std::wstring& path);
    bool ListFolder(TreeItem parent, const std::wstring& path);
    bool ListNetwork(TreeItem parent, bool firstLevel);
    bool ListDrives(TreeItem parent);

    // Collapses node and deletes every descendant; the node stays.
    void DeleteChildNodes(TreeItem node);
    // Deletes every node, the root included.
    void DeleteAllNodes();

    // The file system (or network) path a node stands for.
    std::wstring GetNodePath(TreeItem node);
    // Whether text names a drive of the drive list, ignoring case.
    bool IsDriveName(const std::wstring& text) const;
    // The job entry a folder, share or document node would make; none for
    // the root, the special nodes, drives and network containers.
    std::optional<EntryCandidate> GetEntryCandidate(TreeItem node);

    // Whether name a sorts before name b in the platform's order for names.
    bool CompareNames(const std::wstring& a, const std::wstring& b);

    TreeItem documentsNode() const { return documentsNode_; }
    TreeItem computerNode() const { return computerNode_; }
    TreeItem networkNode() const { return networkNode_; }
    // The network record a container node carries; null on every other node.
    const NetworkResource* NetworkRecord(TreeItem node) const;

  private:
    // Sets a flag for the length of a call.
    class ScopedFlag {
      public:
        explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
        ~ScopedFlag() { flag_ = false; }
        ScopedFlag(const ScopedFlag&) = delete;
        ScopedFlag& operator=(const ScopedFlag&) = delete;

      private:
        bool& flag_;
    };
    // Keeps the control from drawing while items are deleted: a control
    // that draws redraws the list for every visible item deleted.
    class RedrawPause {
      public:
        explicit RedrawPause(ITreeStore& tree) : tree_(tree) { tree_.SetRedraw(false); }
        ~RedrawPause() { tree_.SetRedraw(true); }
        RedrawPause(const RedrawPause&) = delete;
        RedrawPause& operator=(const RedrawPause&) = delete;

      private:
        ITreeStore& tree_;
    };

    TreeItem InsertSpecial(TreeItem parent, unsigned labelId, int image);
    void SortNames(std::vector<std::wstring>& names, bool natural);
    bool IsSpecial(TreeItem node) const;
    bool IsInside(TreeItem item, TreeItem ancestor);

    const Platform& platform_;
    ITreeStore& tree_;
    IResourceStrings& strings_;
    std::vector<std::wstring> driveNames_;
    TreeItem documentsNode_ = kNoTreeItem;
    TreeItem computerNode_ = kNoTreeItem;
    TreeItem networkNode_ = kNoTreeItem;
    bool collapsing_ = false;
    // The owned copy of the network record of each container node.
    std::unordered_map<TreeItem, NetworkResource> records_;
};
