// The rules of the file selection page (template 1002), apart from its
// windows: the job list that mirrors the job row for row, the Add, Remove,
// Move up and Move down commands with their button rules, the count and page
// size texts, the missing-files notice and what the page tells the frame.
//
// The Win32 page (CSheafSelectionDlg) owns one and forwards:
//
//   end of WM_INITDIALOG      OnInitDialog(viewerCreated)
//   TVN_SELCHANGED (1113)     OnTreeSelectionChanged()
//   BN_CLICKED 1109           OnAdd()
//   BN_CLICKED 1103           OnRemove()
//   BN_CLICKED 1110, 1111     OnMoveUp(), OnMoveDown()
//   LVN_ITEMCHANGED (1116)    OnListItemChanged(row) when the changed mask is
//                             not 0
//   UM_SHOW_MISSING_FILES     OnShowMissingFiles()
//   UM_JOB_LOADED             RefreshJobList()
//   WM_SHOWWINDOW             OnShowWindow(shown), after the default handling
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/job_state.h"
#include "model/print_properties.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "settings/resource_strings.h"
#include "viewer/document_viewer.h"
#include "wizard/button_set.h"
#include "wizard/job_entry_index.h"
#include "wizard/selection_page_view.h"

// Everything the page's rules work with; the references must outlive them.
struct SelectionPageContext {
    CJobState& job;
    // The module's defaults every new entry takes (ApplyDefaults).
    const CommonPrintProperties& defaults;
    IResourceStrings& strings;
    const std::wstring& caption;
    IFileSystem& fileSystem;
    IMessageBoxes& messageBoxes;
    IDocumentViewer& viewer;
};

// What ReadSheetInfo learns of a document.
struct SheetInfo {
    enum class Result {
        kRead,
        kMissing,     // the file does not exist (the user has been told)
        kUnreadable,  // the viewer could not open it or report its sections
        kNoSheets,    // it reports no sheets
    };
    Result result = Result::kUnreadable;
    std::int32_t sheetCount = 0;
    std::wstring pageSize;
};

class CSelectionPageRules {
  public:
    // Images of bitmap 2005 the job list shows.
    static constexpr int kImageFolderEntry = 1;
    static constexpr int kImageDocumentEntry = 11;

    CSelectionPageRules(const SelectionPageContext& context, ISelectionPageWindow& window,
                        IJobListView& list, ITreeSelection& tree, IButtonSet& buttons);
    CSelectionPageRules(const CSelectionPageRules&) = delete;
    CSelectionPageRules& operator=(const CSelectionPageRules&) = delete;

    // Once the controls exist: disables the four buttons and rebuilds the
    // list. viewerCreated tells whether the hidden viewer control exists.
    void OnInitDialog(bool viewerCreated);

    void OnTreeSelectionChanged();
    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnListItemChanged(int row);
    void OnShowMissingFiles();
    void OnShowWindow(bool shown);

    // Rebuilds the list from the job: one row per entry, an entry without a
    // name with an empty name. A page of a job without a job file empties
    // the job first.
    void RefreshJobList();

    bool CanAddSelection();
    bool IsDuplicateEntry(const std::wstring& name, const std::wstring& folder);
    // Adds one entry; false when nothing was added.
    bool AddJobEntry(const std::wstring& name, const std::wstring& folder);
    SheetInfo ReadSheetInfo(const std::wstring& path);
    void MoveJobEntry(int from, int to);
    void EnableEntryButtons(bool enabled);

    // The page size text of sections read from a document of sheetCount
    // sheets: one decimal and the unit word, or the texts for mixed sizes
    // and for paper without units.
    std::wstring PageSizeText(const ViewerSections& sections, std::int32_t sheetCount);
    // "%ld %s" with the unit of the entry's kind.
    std::wstring CountText(const CBatchPrintProp& entry);

    bool adding() const { return adding_; }
    bool noticePending() const { return noticePending_; }

  private:
    struct NotAdded {
        std::wstring path;
        SheetInfo::Result reason;
    };

    JobRowTexts RowTexts(const CBatchPrintProp& entry, bool countOfZeroShown);
    std::wstring FolderText(const std::wstring& folder);
    void ReportNotAdded();
    std::wstring String(unsigned id) { return context_.strings.ResourceString(id); }
    void ShowBox(const std::wstring& text, std::uint32_t flags);

    SelectionPageContext context_;
    ISelectionPageWindow& window_;
    IJobListView& list_;
    ITreeSelection& tree_;
    IButtonSet& buttons_;
    CJobEntryIndex index_;
    bool adding_ = false;
    bool noticePending_ = true;
    bool viewerCreated_ = true;
    bool viewerNoticeShown_ = false;
    // The documents the Add command under way could not add.
    std::vector<NotAdded> notAdded_;
};
