/*
 * Keeps three parallel views of one print job in step: the job's entries, the rows of the page's
 * list and an index of name and folder pairs that finds duplicates. Row i stands for entry i, so
 * adding, removing and moving change both at the same position. An added document is first opened
 * in the viewer for its sheet count and page size, while a folder only has its documents counted.
 * Failures are gathered during an Add and told in one box at its end. RefreshJobList rebuilds rows
 * and index from the job, and the button and Next states follow from the selection and the row
 * count.
 */
#include "wizard/selection_page_rules.h"

#include <cstdio>

#include "jobfile/job_documents.h"
#include "model/printer_defaults.h"
#include "model/scoped_flag.h"
#include "platform/file_queries.h"
#include "settings/resource_ids.h"
#include "wizard/wizard_messages.h"

namespace {

constexpr int kUnitsInches = 0;
constexpr int kUnitsMillimeters = 1;
constexpr int kUnitsCentimeters = 2;
// Also the value PageSizeText starts from, so a document none of whose sections has paper gets the
// text for paper without units.
constexpr int kNoUnits = -1;

std::wstring TextOf(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

int EntryImage(const std::wstring& name) {
    return IsSheafFile(name) ? CSelectionPageRules::kImageDocumentEntry
                             : CSelectionPageRules::kImageFolderEntry;
}

// One decimal each, with the blank before the unit already in the format: 8.5 and 11 give "8.5 x
// 11.0 " followed by the unit.
std::wstring FormatExtents(double first, double second, const std::wstring& unit) {
    wchar_t buffer[128] = {};
    const int written =
        std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"%.1f x %.1f ", first, second);
    // Extents too large for the buffer are no page size worth showing.
    if (written < 0) return {};
    return std::wstring(buffer) + unit;
}

// Shows the wait cursor for the length of a scope.
class WaitCursorScope {
  public:
    // The destructor puts the cursor back, which also covers the early return when a document
    // fails to load.
    explicit WaitCursorScope(ISelectionPageWindow& window) : window_(window) {
        window_.SetWaitCursor(true);
    }
    ~WaitCursorScope() { window_.SetWaitCursor(false); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

  private:
    ISelectionPageWindow& window_;
};

}  // namespace

CSelectionPageRules::CSelectionPageRules(const SelectionPageContext& context,
                                         ISelectionPageWindow& window, IJobListView& list,
                                         ITreeSelection& tree, IButtonSet& buttons)
    : context_(context), window_(window), list_(list), tree_(tree), buttons_(buttons) {}

// The buttons are disabled before the list is rebuilt: the rebuild selects the first row of a job
// with entries, and the item change that follows may enable the entry buttons again.
void CSelectionPageRules::OnInitDialog(bool viewerCreated) {
    viewerCreated_ = viewerCreated;
    for (int id : {IDC_ADD, IDC_REMOVE, IDC_MOVE_UP, IDC_MOVE_DOWN}) buttons_.SetEnabled(id, false);
    RefreshJobList();
}

void CSelectionPageRules::OnTreeSelectionChanged() {
    buttons_.SetEnabled(IDC_ADD, CanAddSelection());
}

// The index is taken as current while its entry count equals the job's. A move within the list
// changes only the order, not the pairs, so it needs no rebuild.
bool CSelectionPageRules::IsDuplicateEntry(const std::wstring& name, const std::wstring& folder) {
    // The job may have been changed by others (a job file read, the printer
    // settings page) since the index was made.
    if (index_.entryCount() != context_.job.jobEntries.Size())
        index_.Rebuild(context_.job.jobEntries);
    return index_.Contains(name, folder);
}

// One new entry in the selection is enough for Add to be enabled; OnAdd skips the duplicates among
// the rest.
bool CSelectionPageRules::CanAddSelection() {
    for (TreeItem node = tree_.FirstSelected(); node != kNoTreeItem;
         node = tree_.NextSelected(node)) {
        const std::optional<EntryCandidate> candidate = tree_.GetEntryCandidate(node);
        if (candidate && !IsDuplicateEntry(candidate->name, candidate->folder)) return true;
    }
    return false;
}

// AddJobEntry can show message boxes halfway through the walk over the selection. The tree and the
// frame's navigation are therefore locked first and released only after the last node, so the
// selection being walked stays as it is.
void CSelectionPageRules::OnAdd() {
    window_.EnableTree(false);
    for (int id : {IDC_MOVE_UP, IDC_MOVE_DOWN, IDC_REMOVE}) buttons_.SetEnabled(id, false);
    window_.SendToFrame(UM_LOCK_NAVIGATION, 0);
    notAdded_.clear();

    // Room for every selected node at once: an Add of thousands of documents
    // then never moves the job's entries while it grows.
    std::size_t selected = 0;
    for (TreeItem node = tree_.FirstSelected(); node != kNoTreeItem;
         node = tree_.NextSelected(node))
        ++selected;
    // An upper bound, as nodes without a candidate and duplicates are counted too: 40 entries and
    // 3 selected nodes reserve room for 43.
    context_.job.jobEntries.Reserve(context_.job.jobEntries.Size() + selected);
    index_.Reserve(context_.job.jobEntries.Size() + selected);

    for (TreeItem node = tree_.FirstSelected(); node != kNoTreeItem;
         node = tree_.NextSelected(node)) {
        // Tested as each node is reached: an entry just added through an
        // earlier node makes this one a duplicate.
        const std::optional<EntryCandidate> candidate = tree_.GetEntryCandidate(node);
        if (candidate && !IsDuplicateEntry(candidate->name, candidate->folder))
            AddJobEntry(candidate->name, candidate->folder);
    }

    tree_.DeselectAll();
    window_.EnableTree(true);
    window_.SendToFrame(UM_UNLOCK_NAVIGATION, 0);
    // Depends on the rows in the list, not on what this Add achieved: Next is enabled even if
    // every selected node was skipped, as long as earlier entries are there.
    if (list_.RowCount() > 0) window_.SendToFrame(UM_ENABLE_NEXT, 1);
    ReportNotAdded();
}

// Appends to the job, the index and the list together, or changes none of them. A call made while
// another is under way returns false at once. The inner block ends the adding state before the
// focus and selection calls, and the early return for an unreadable document ends it as well.
bool CSelectionPageRules::AddJobEntry(const std::wstring& name, const std::wstring& folder) {
    if (adding_) return false;
    bool added = false;
    {
        CScopedFlag addingScope(adding_);
        // Add stays disabled on success and failure alike; the next tree selection change or
        // Remove works its state out again.
        buttons_.SetEnabled(IDC_ADD, false);
        const std::wstring path = folder + L"\\" + name;

        std::int32_t count = 0;
        std::wstring pageSize;
        if (IsSheafFile(name)) {
            const SheetInfo info = ReadSheetInfo(path);
            if (info.result != SheetInfo::Result::kRead) {
                // A missing file has already had its own box in ReadSheetInfo, so only the other
                // failures are kept for the report at the end.
                if (info.result != SheetInfo::Result::kMissing)
                    notAdded_.push_back(NotAdded{path, info.result});
                return false;
            }
            count = info.sheetCount;
            pageSize = info.pageSize;
        } else {
            // A folder without documents is still added; its count of 0 is shown in the new row.
            count = CountSheafFiles(context_.fileSystem, path);
        }

        CBatchPrintProp entry;
        SetString(entry.fileName, name.c_str());
        SetString(entry.folder, folder.c_str());
        SetString(entry.pageSize, pageSize.c_str());
        entry.sectionCount = count;
        ApplyDefaults(context_.defaults, entry);
        // The index follows the job only once the entry is in it.
        if (index_.entryCount() != context_.job.jobEntries.Size())
            index_.Rebuild(context_.job.jobEntries);
        // Any rebuild has to come before this append. With 5 entries and an index of 4, the
        // rebuild gives 5 and both then grow to 6; rebuilt afterwards, the index would take the
        // new entry twice.
        context_.job.jobEntries.Append(entry);
        index_.Add(name, folder);
        list_.AppendRow(RowTexts(entry, true), EntryImage(name));
        added = true;
    }
    window_.FocusPage();
    list_.Focus();
    list_.SelectOnly(list_.RowCount() - 1);
    return added;
}

// The result starts as unreadable, so the plain returns after a failed load or a failed section
// read report exactly that. Count and page size are filled in only together with kRead.
SheetInfo CSelectionPageRules::ReadSheetInfo(const std::wstring& path) {
    SheetInfo info;
    if (!PathExists(context_.fileSystem, path)) {
        ShowBox(path + L" " + String(IDS_DOCUMENT_MISSING), mb::kOk | mb::kIconInformation);
        info.result = SheetInfo::Result::kMissing;
        return info;
    }
    IDocumentViewer& viewer = context_.viewer;
    if (!viewerCreated_ || !viewer.HasViewer()) {
        // Said once per page: every later document fails the same way.
        if (!viewerNoticeShown_) {
            viewerNoticeShown_ = true;
            ShowBox(String(IDS_VIEWER_UNAVAILABLE), mb::kOk | mb::kIconExclamation);
        }
        info.result = SheetInfo::Result::kUnreadable;
        return info;
    }
    ViewerSections sections;
    {
        WaitCursorScope wait(window_);
        if (!viewer.LoadDocument(path)) return info;
        sections = viewer.ReadSections();
    }
    if (!sections.read) return info;
    const std::int32_t sheets = sections.SheetCount();
    if (sheets <= 0) {
        info.result = SheetInfo::Result::kNoSheets;
        return info;
    }
    info.result = SheetInfo::Result::kRead;
    info.sheetCount = sheets;
    info.pageSize = PageSizeText(sections, sheets);
    return info;
}

// Compares the extents of the sections exactly. Three sheets of 8.5 x 11, 8.5 x 11 and 11 x 17 are
// mixed, and so are 8.5 x 11 and 11 x 8.5, since the order of the extents counts.
std::wstring CSelectionPageRules::PageSizeText(const ViewerSections& sections,
                                               std::int32_t sheetCount) {
    double first = 0;
    double second = 0;
    std::int32_t units = kNoUnits;
    bool mixed = false;
    for (const ViewerSection& section : sections.sections) {
        // Sections numbered outside 1 to sheetCount play no part: with 3 sheets, sections 0 and 4
        // are passed over.
        if (section.index < 1 || section.index > sheetCount) continue;
        const double sectionFirst = section.paper ? section.paper->firstExtent : 0;
        const double sectionSecond = section.paper ? section.paper->secondExtent : 0;
        // Until a section with two positive extents is found, each one replaces the last, so
        // leading sections without paper do no harm. After that, a section without paper counts as
        // 0 x 0 and makes the sizes mixed.
        if (first <= 0 || second <= 0) {
            first = sectionFirst;
            second = sectionSecond;
            if (section.paper) units = section.paper->unitsCode;
        } else if (sectionFirst != first || sectionSecond != second) {
            mixed = true;
            break;
        }
    }
    if (mixed) return String(IDS_MIXED_SHEET_SIZES);
    switch (units) {
        case kNoUnits:
            return String(IDS_PAPER_NO_UNITS);
        case kUnitsInches:
            return FormatExtents(first, second, String(IDS_UNIT_INCHES));
        case kUnitsMillimeters:
            return FormatExtents(first, second, String(IDS_UNIT_MILLIMETERS));
        case kUnitsCentimeters:
            return FormatExtents(first, second, String(IDS_UNIT_CENTIMETERS));
        default:
            return {};
    }
}

std::wstring CSelectionPageRules::CountText(const CBatchPrintProp& entry) {
    const unsigned unit =
        IsSheafFile(TextOf(entry.fileName)) ? IDS_UNIT_SHEETS : IDS_UNIT_DOCUMENTS;
    return std::to_wstring(entry.sectionCount) + L" " + String(unit);
}

// Only the shown text gets the backslash. The entry keeps its folder without it, because
// AddJobEntry puts one between folder and name when it builds the path.
std::wstring CSelectionPageRules::FolderText(const std::wstring& folder) {
    return tree_.IsDriveName(folder) ? folder + L"\\" : folder;
}

// A count of 0 is written for an entry just added but left blank when the list is rebuilt from the
// job.
JobRowTexts CSelectionPageRules::RowTexts(const CBatchPrintProp& entry, bool countOfZeroShown) {
    JobRowTexts texts;
    texts.name = TextOf(entry.fileName);
    texts.pageSize = TextOf(entry.pageSize);
    if (countOfZeroShown || entry.sectionCount != 0) texts.count = CountText(entry);
    texts.folder = FolderText(TextOf(entry.folder));
    return texts;
}

void CSelectionPageRules::RefreshJobList() {
    list_.DeleteAllRows();
    CJobState& job = context_.job;
    if (job.jobFilePath.empty()) job.jobEntries.RemoveAll();

    // Every entry gets its row, one without a name too: the list mirrors the
    // job, so nothing is saved or printed that the user cannot see.
    for (std::size_t i = 0; i < job.jobEntries.Size(); ++i) {
        CBatchPrintProp& entry = job.jobEntries.At(i);
        // Folders are counted afresh on each rebuild and the number is written back into the job.
        // Documents keep the count stored in the job, as reading it again would mean loading each
        // one in the viewer.
        if (entry.fileName != nullptr && !IsSheafFile(entry.fileName))
            entry.sectionCount = CountSheafFiles(context_.fileSystem, JoinEntryPath(entry));
        list_.AppendRow(RowTexts(entry, false), EntryImage(TextOf(entry.fileName)));
    }
    // Made anew without comparing counts: a newly loaded job can hold as many entries as the old
    // one and still differ.
    index_.Rebuild(job.jobEntries);

    if (list_.RowCount() > 0) {
        list_.SelectOnly(0);
        window_.SendToFrame(UM_ENABLE_NEXT, 1);
    } else {
        EnableEntryButtons(false);
        // A load that emptied the job leaves nothing to go on with; before
        // the page is first shown, Next belongs to the start page.
        if (window_.IsShown()) window_.SendToFrame(UM_ENABLE_NEXT, 0);
    }
}

// The index is updated while the entry's name and folder can still be read; the row and the entry
// then go at the same position, which keeps the later rows matched to their entries.
void CSelectionPageRules::OnRemove() {
    const int mark = list_.SelectionMark();
    CJobState& job = context_.job;
    if (mark < 0 || static_cast<std::size_t>(mark) >= job.jobEntries.Size()) return;

    {
        const CBatchPrintProp& entry = job.jobEntries.At(static_cast<std::size_t>(mark));
        if (index_.entryCount() == job.jobEntries.Size())
            index_.Remove(TextOf(entry.fileName), TextOf(entry.folder));
    }
    list_.DeleteRow(mark);
    job.jobEntries.RemoveAt(static_cast<std::size_t>(mark));

    if (job.jobEntries.Empty()) {
        EnableEntryButtons(false);
        window_.SendToFrame(UM_ENABLE_NEXT, 0);
    }
    list_.Focus();
    const int rows = list_.RowCount();
    // The entry that moved up into the gap is selected, or the new last one: of 5 rows, removing
    // row 2 selects row 2 again, and removing row 4 selects row 3.
    if (rows > 0) list_.SelectRow(mark < rows ? mark : rows - 1);
    // The removed entry may be the one that made the tree's selection a duplicate, so Add can
    // become possible again.
    buttons_.SetEnabled(IDC_ADD, CanAddSelection());
}

void CSelectionPageRules::OnMoveUp() {
    const int mark = list_.SelectionMark();
    if (mark < 0) return;
    if (mark == 0) {
        list_.Focus();
        return;
    }
    MoveJobEntry(mark, mark - 1);
}

void CSelectionPageRules::OnMoveDown() {
    const int mark = list_.SelectionMark();
    if (mark < 0) return;
    if (mark >= list_.RowCount() - 1) {
        list_.Focus();
        return;
    }
    MoveJobEntry(mark, mark + 1);
}

// Swaps two rows and their entries. The row texts are exchanged as they stand instead of being
// built again, so a shown count of 0 survives the move.
void CSelectionPageRules::MoveJobEntry(int from, int to) {
    CJobEntryList& entries = context_.job.jobEntries;
    const auto size = static_cast<int>(entries.Size());
    if (from < 0 || to < 0 || from >= size || to >= size) return;

    for (int column = 0; column < IJobListView::kColumns; ++column) {
        const std::wstring fromText = list_.CellText(from, column);
        const std::wstring toText = list_.CellText(to, column);
        list_.Focus();
        list_.SetCellText(from, column, toText);
        list_.SetCellText(to, column, fromText);
        // Column 0 holds the name, which decides the image, so the images change places along with
        // it.
        if (column == 0) {
            list_.SetRowImage(from, EntryImage(toText));
            list_.SetRowImage(to, EntryImage(fromText));
        }
    }
    CBatchPrintProp& fromEntry = entries.At(static_cast<std::size_t>(from));
    CBatchPrintProp& toEntry = entries.At(static_cast<std::size_t>(to));
    CBatchPrintProp temporary;
    CopyAllFrom(temporary, fromEntry);
    CopyAllFrom(fromEntry, toEntry);
    CopyAllFrom(toEntry, temporary);
    // The selection goes with the moved entry, so repeated clicks carry it on, from row 4 to 3 to
    // 2.
    list_.SelectOnly(to);
}

void CSelectionPageRules::EnableEntryButtons(bool enabled) {
    for (int id : {IDC_REMOVE, IDC_MOVE_UP, IDC_MOVE_DOWN}) buttons_.SetEnabled(id, enabled);
}

// Row is the one that changed. A single row is both first and last, so that case is tested before
// the two ends.
void CSelectionPageRules::OnListItemChanged(int row) {
    const int rows = list_.RowCount();
    if (!list_.AnyRowSelected()) {
        EnableEntryButtons(false);
    } else if (rows == 1) {
        buttons_.SetEnabled(IDC_REMOVE, true);
    } else if (row == 0) {
        buttons_.SetEnabled(IDC_REMOVE, true);
        buttons_.SetEnabled(IDC_MOVE_DOWN, true);
        buttons_.SetEnabled(IDC_MOVE_UP, false);
    } else if (row == rows - 1) {
        buttons_.SetEnabled(IDC_REMOVE, true);
        buttons_.SetEnabled(IDC_MOVE_UP, true);
        buttons_.SetEnabled(IDC_MOVE_DOWN, false);
    } else {
        EnableEntryButtons(true);
    }
}

// The pending flag starts set and falls at the first call, whether or not there is a report, so
// one page object shows this box at most once.
void CSelectionPageRules::OnShowMissingFiles() {
    if (!noticePending_) return;
    noticePending_ = false;
    CJobState& job = context_.job;
    if (job.missingFilesPending) {
        // Cleared before the box is shown, so nothing can show it twice.
        job.missingFilesPending = false;
        // Copied because the job may change through messages handled while the box is open.
        const std::wstring report = job.missingFilesReport;
        ShowBox(report, mb::kOk);
    }
}

void CSelectionPageRules::OnShowWindow(bool shown) {
    if (shown) {
        if (context_.job.jobEntries.Empty()) window_.SendToFrame(UM_ENABLE_NEXT, 0);
        window_.FocusTree();
    } else {
        // Next is handed back enabled when the page is hidden, so an empty job here does not leave
        // it disabled for the page that follows.
        window_.SendToFrame(UM_ENABLE_NEXT, 1);
    }
}

// Builds a heading and one line per document, made of path, colon and reason. AddJobEntry stores
// no missing files here, so a reason other than kNoSheets is kUnreadable.
void CSelectionPageRules::ReportNotAdded() {
    if (notAdded_.empty()) return;
    std::wstring text = String(IDS_NOT_ADDED_HEADING);
    for (const NotAdded& document : notAdded_) {
        const unsigned reason = document.reason == SheetInfo::Result::kNoSheets
                                    ? IDS_NOT_ADDED_NO_SHEETS
                                    : IDS_NOT_ADDED_UNREADABLE;
        text += L"\n" + document.path + L": " + String(reason);
    }
    // Emptied before the box opens, so a report asked for meanwhile finds nothing to repeat.
    notAdded_.clear();
    ShowBox(text, mb::kOk | mb::kIconExclamation);
}

void CSelectionPageRules::ShowBox(const std::wstring& text, std::uint32_t flags) {
    context_.messageBoxes.Show(window_.PageWindow(), text, context_.caption, flags);
}
