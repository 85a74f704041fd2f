/*
 * Runs the page on which entries are picked in a folder tree and gathered in the job list. Window
 * events go to rules_, which works back through four interfaces of this class: the page window,
 * the job list, the tree selection and the buttons. model_ fills the tree and exists only from
 * OnInitDialog to OnDestroy, so methods that can run outside that span test for it. Tree, list and
 * viewer are set up before the rules start, and OnDestroy empties the tree before it lets go of
 * the model.
 */
#include "wizard/win32/sheaf_selection_dlg.h"

#include "settings/resource_ids.h"
#include "viewer/win32/vn_meridan_viewer2.h"
#include "wizard/win32/page_images.h"
#include "wizard/wizard_messages.h"

namespace {

struct ListColumn {
    unsigned heading;
    int width;
};
// The order fixes the column numbers AppendRow writes to: 1 page size, 2 count, 3 folder. Too many
// entries do not compile, but a missing one would be filled with zeros and give a column with
// heading id 0 and width 0.
constexpr ListColumn kListColumns[IJobListView::kColumns] = {{IDS_COLUMN_NAME, 140},
                                                             {IDS_COLUMN_PAGE_SIZE, 60},
                                                             {IDS_COLUMN_COUNT, 70},
                                                             {IDS_COLUMN_FOLDER, 91}};

// A given viewer is used in place of the real control. The result is not null either way, which
// the constructor relies on when it dereferences viewer_.
std::unique_ptr<IDocumentViewer> RealViewerUnlessGiven(std::unique_ptr<IDocumentViewer> viewer) {
    if (viewer) return viewer;
    return std::make_unique<CVnMeridanViewer2>();
}

}  // namespace

// rules_ is given *viewer_, so viewer_ must stay declared before rules_: members are built in the
// order of declaration, not in the order written here. The file system and message boxes in
// services must not be null, as both are dereferenced here.
CSheafSelectionDlg::CSheafSelectionDlg(const SelectionPageServices& services,
                                       std::unique_ptr<IDocumentViewer> viewer)
    : CSheafPageDlg(IDD_SELECTION_PAGE),
      services_(services),
      viewer_(RealViewerUnlessGiven(std::move(viewer))),
      rules_(SelectionPageContext{services.job, services.defaults, services.strings,
                                  services.caption, *services.platform.fileSystem,
                                  *services.platform.messageBoxes, *viewer_},
             *this, *this, *this, *this) {}

CSheafSelectionDlg::~CSheafSelectionDlg() = default;

bool CSheafSelectionDlg::OnInitDialog() {
    HWND page = GetSafeHwnd();
    rootLabel_ = services_.strings.ResourceString(IDS_TREE_DESKTOP);

    CSheafPageDlg::OnInitDialog();

    // The buttons start disabled, and it is up to the rules to enable them through SetEnabled.
    for (int id : {IDC_ADD, IDC_REMOVE, IDC_MOVE_UP, IDC_MOVE_DOWN}) SetEnabled(id, false);

    // One image list serves both the tree and the job list, so it is loaded before either is set
    // up.
    imageList_ = LoadPageImages();

    tree_.SubclassDlgItem(page, IDC_FOLDER_TREE);
    // The model deletes what a collapse hides.
    tree_.selection().SetCollapsedBranchesDeleted(true);
    model_ = std::make_unique<CFolderTreeModel>(services_.platform, tree_, services_.strings);
    // The drives are collected even if the tree control could not be attached, so IsDriveName
    // still has a model to ask. Only filling the tree depends on the control.
    model_->CollectDrives();
    if (tree_.get() != nullptr) {
        tree_.view().SetImageList(imageList_.get());
        model_->InitFolderTree();
    }

    list_ = CListView(Item(IDC_JOB_LIST));
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (int column = 0; column < IJobListView::kColumns; ++column) {
        const std::wstring heading = services_.strings.ResourceString(kListColumns[column].heading);
        list_.InsertColumn(column, heading, kListColumns[column].width);
        // A heading longer than its column's width widens the column.
        WidenColumnFor(column, heading);
    }
    list_.SetImageList(imageList_.get(), LVSIL_SMALL);

    // A viewer that cannot be created does not stop the page from opening; the rules are told and
    // decide what follows.
    const bool viewerCreated = viewer_->CreateViewer(reinterpret_cast<WindowHandle>(page));
    rules_.OnInitDialog(viewerCreated);
    return true;
}

bool CSheafSelectionDlg::OnCommand(WORD id, WORD code, HWND /*control*/) {
    if (code != BN_CLICKED) return false;
    switch (id) {
        case IDC_ADD:
            rules_.OnAdd();
            return true;
        case IDC_REMOVE:
            rules_.OnRemove();
            return true;
        case IDC_MOVE_UP:
            rules_.OnMoveUp();
            return true;
        case IDC_MOVE_DOWN:
            rules_.OnMoveDown();
            return true;
        default:
            return false;
    }
}

std::optional<LRESULT> CSheafSelectionDlg::OnNotify(const NMHDR& header) {
    // tree_.get() is null while no control is attached, and a null sender would then compare equal
    // to it, hence the first test.
    if (header.hwndFrom != nullptr && header.hwndFrom == tree_.get()) return OnTreeNotify(header);
    if (header.idFrom == IDC_JOB_LIST && header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // A notice with no changed fields is dropped. The control reports a change to all items at
        // once with iItem -1, which is passed on as it is.
        if (change.uChanged != 0) rules_.OnListItemChanged(change.iItem);
        return 0;
    }
    return std::nullopt;
}

std::optional<LRESULT> CSheafSelectionDlg::OnTreeNotify(const NMHDR& header) {
    // The control's own announcements reach the page only when the tree's
    // rules let them through.
    if (!tree_.OnReflectedNotify(header)) return 0;
    switch (header.code) {
        // Both the wide and the ANSI code are accepted, since the control may send either form.
        case TVN_SELCHANGEDW:
        case TVN_SELCHANGEDA:
            rules_.OnTreeSelectionChanged();
            return 0;
        case TVN_ITEMEXPANDINGW:
        case TVN_ITEMEXPANDINGA: {
            // The cast also serves the ANSI form: only action and itemNew.hItem are read, and they
            // lie at the same place in both structures.
            const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
            const auto node = reinterpret_cast<TreeItem>(change.itemNew.hItem);
            if (model_) {
                SetWaitCursor(true);
                if ((change.action & TVE_COLLAPSE) != 0)
                    model_->OnItemCollapsing(node);
                else
                    model_->OnItemExpanding(node);
                SetWaitCursor(false);
            }
            return FALSE;  // the change goes ahead
        }
        default:
            return std::nullopt;
    }
}

std::optional<LRESULT> CSheafSelectionDlg::OnMessage(UINT message, WPARAM wParam,
                                                     LPARAM /*lParam*/) {
    switch (message) {
        case UM_SHOW_MISSING_FILES:
            rules_.OnShowMissingFiles();
            return 0;
        case UM_JOB_LOADED:
            rules_.RefreshJobList();
            return 0;
        case WM_SHOWWINDOW:
            // Hiding is reported as well as showing, and default handling still follows.
            rules_.OnShowWindow(wParam != FALSE);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

void CSheafSelectionDlg::OnDestroy() {
    // The nodes go first, while the tree is still attached and the model can still act on them.
    // After model_ is reset, GetEntryCandidate answers empty and IsDriveName false.
    if (model_) model_->DeleteAllNodes();
    tree_.UnsubclassWindow();
    model_.reset();
    viewer_->DestroyViewer();
    // An empty view replaces the old one so that no later call uses the handle of a destroyed
    // list.
    list_ = CListView();
}

// ISelectionPageWindow

WindowHandle CSheafSelectionDlg::PageWindow() {
    return reinterpret_cast<WindowHandle>(GetSafeHwnd());
}

bool CSheafSelectionDlg::IsShown() { return CWindowRef(GetSafeHwnd()).IsVisible(); }

void CSheafSelectionDlg::EnableTree(bool enabled) { CWindowRef(tree_.get()).Enable(enabled); }

void CSheafSelectionDlg::FocusPage() { ::SetFocus(GetSafeHwnd()); }

void CSheafSelectionDlg::FocusTree() { CWindowRef(tree_.get()).Focus(); }

void CSheafSelectionDlg::SendToFrame(unsigned message, std::intptr_t lParam) {
    HWND frame = ::GetParent(GetSafeHwnd());
    // Sent, not posted, so the frame has dealt with the message when this returns. Without a
    // parent the message is dropped.
    if (frame != nullptr) ::SendMessageW(frame, message, 0, static_cast<LPARAM>(lParam));
}

// Calls nest, and only the outermost pair touches the cursor. For true, true, false, false the
// depth goes 1, 2, 1, 0: the first call saves the old cursor and the last restores it. A false at
// depth 0 does nothing.
void CSheafSelectionDlg::SetWaitCursor(bool waiting) {
    if (waiting) {
        if (waitDepth_++ == 0) savedCursor_ = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    } else if (waitDepth_ > 0 && --waitDepth_ == 0) {
        ::SetCursor(savedCursor_);
        savedCursor_ = nullptr;
    }
}

// IJobListView

int CSheafSelectionDlg::RowCount() const { return list_.ItemCount(); }

void CSheafSelectionDlg::DeleteAllRows() { list_.DeleteAllItems(); }

void CSheafSelectionDlg::AppendRow(const JobRowTexts& texts, int image) {
    // The other cells go to the row the list reports back, not to the count passed in, in case the
    // control places the item elsewhere.
    const int row = list_.InsertItem(list_.ItemCount(), texts.name, image);
    // A negative row means the insertion failed, and there is no row to write cells to.
    if (row < 0) return;
    list_.SetItemText(row, 1, texts.pageSize);
    list_.SetItemText(row, 2, texts.count);
    list_.SetItemText(row, 3, texts.folder);
    // The page size and count columns start at their given widths and grow
    // to their longest text, so that no size or count is cut off (folders
    // and names are long paths; they keep their widths).
    WidenColumnFor(1, texts.pageSize);
    WidenColumnFor(2, texts.count);
}

// Columns only grow here. Text 52 wide needs 52 + 14 = 66, so a column of 60 becomes 66; a later
// text of 40 needs 54 and leaves it at 66. Deleting rows does not narrow it again.
void CSheafSelectionDlg::WidenColumnFor(int column, const std::wstring& text) {
    // Room for the cell's margins on both sides of the text.
    constexpr int kCellMargins = 14;
    const int textWidth = list_.StringWidth(text);
    const int wanted = textWidth + kCellMargins;
    // A text width of 0, as for an empty cell, leaves the column alone rather than making room for
    // margins only.
    if (textWidth > 0 && wanted > list_.ColumnWidth(column)) list_.SetColumnWidth(column, wanted);
}

void CSheafSelectionDlg::DeleteRow(int row) { list_.DeleteItem(row); }

std::wstring CSheafSelectionDlg::CellText(int row, int column) const {
    return list_.ItemText(row, column);
}

void CSheafSelectionDlg::SetCellText(int row, int column, const std::wstring& text) {
    list_.SetItemText(row, column, text);
}

void CSheafSelectionDlg::SetRowImage(int row, int image) { list_.SetItemImage(row, image); }

int CSheafSelectionDlg::SelectionMark() const { return list_.SelectionMark(); }

void CSheafSelectionDlg::SelectOnly(int row) { list_.SelectOnly(row); }

// Adds this row to the selection without asking for the others to be cleared, unlike SelectOnly.
void CSheafSelectionDlg::SelectRow(int row) { list_.SetSelected(row, true); }

// The search starts before the first row, so any answer from 0 up proves a selection, and a
// negative one means none.
bool CSheafSelectionDlg::AnyRowSelected() const { return list_.NextSelected() >= 0; }

void CSheafSelectionDlg::Focus() { list_.Focus(); }

// ITreeSelection

TreeItem CSheafSelectionDlg::FirstSelected() { return tree_.selection().FirstSelected(); }

TreeItem CSheafSelectionDlg::NextSelected(TreeItem item) {
    return tree_.selection().NextSelected(item);
}

void CSheafSelectionDlg::DeselectAll() { tree_.selection().DeselectAll(); }

std::optional<EntryCandidate> CSheafSelectionDlg::GetEntryCandidate(TreeItem node) {
    // Without a model there is no candidate, which callers see just like a node that yields none.
    return model_ ? model_->GetEntryCandidate(node) : std::nullopt;
}

bool CSheafSelectionDlg::IsDriveName(const std::wstring& text) {
    return model_ && model_->IsDriveName(text);
}

// IButtonSet

void CSheafSelectionDlg::SetVisible(int buttonId, bool visible) {
    CWindowRef(Item(buttonId)).Show(visible);
}

void CSheafSelectionDlg::SetEnabled(int buttonId, bool enabled) {
    CWindowRef(Item(buttonId)).Enable(enabled);
}

void CSheafSelectionDlg::SetText(int buttonId, const std::wstring& text) {
    CWindowRef(Item(buttonId)).SetText(text);
}

// Present because the button interface requires it; on this page a request to check a button has
// no effect.
void CSheafSelectionDlg::SetChecked(int /*buttonId*/, bool /*checked*/) {}
