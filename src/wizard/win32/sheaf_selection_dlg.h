// The file selection page (template 1002) over its windows: the folder tree
// (control 1113, taken over by CMSTreeCtrl and filled by CFolderTreeModel),
// the job list (1116), the Add, Remove, Move up and Move down buttons and the
// hidden viewer control (1117). Every decision is the rules' (CSelection-
// PageRules); this class makes the controls, forwards their messages and
// carries out what the rules ask of the windows.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "ui/gdi_handles.h"
#include "ui/list_view.h"
#include "viewer/document_viewer.h"
#include "wizard/folder_tree_model.h"
#include "wizard/selection_page_rules.h"
#include "wizard/win32/ms_tree_ctrl.h"
#include "wizard/win32/sheaf_page_dlg.h"

// What the page works with; the references must outlive it.
struct SelectionPageServices {
    CJobState& job;
    const CommonPrintProperties& defaults;
    IResourceStrings& strings;
    const std::wstring& caption;
    const Platform& platform;
};

class CSheafSelectionDlg final : public CSheafPageDlg,
                                 private ISelectionPageWindow,
                                 private IJobListView,
                                 private ITreeSelection,
                                 private IButtonSet {
  public:
    // viewer: the viewer control bridge (null: the real control).
    explicit CSheafSelectionDlg(const SelectionPageServices& services,
                                std::unique_ptr<IDocumentViewer> viewer = nullptr);
    ~CSheafSelectionDlg() override;

    CSelectionPageRules& rules() { return rules_; }
    CMSTreeCtrl& tree() { return tree_; }
    CFolderTreeModel* model() { return model_.get(); }
    IDocumentViewer& viewer() { return *viewer_; }

  protected:
    bool OnInitDialog() override;
    bool OnCommand(WORD id, WORD code, HWND control) override;
    std::optional<LRESULT> OnNotify(const NMHDR& header) override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

  private:
    std::optional<LRESULT> OnTreeNotify(const NMHDR& header);
    void WidenColumnFor(int column, const std::wstring& text);

    // ISelectionPageWindow
    WindowHandle PageWindow() override;
    bool IsShown() override;
    void EnableTree(bool enabled) override;
    void FocusPage() override;
    void FocusTree() override;
    void SendToFrame(unsigned message, std::intptr_t lParam) override;
    void SetWaitCursor(bool waiting) override;

    // IJobListView
    int RowCount() const override;
    void DeleteAllRows() override;
    std::wstring CellText(int row, int column) const override;
    void SetCellText(int row, int column, const std::wstring& text) override;
    int SelectionMark() const override;
    void SelectOnly(int row) override;
    void Focus() override;
    void AppendRow(const JobRowTexts& texts, int image) override;
    void DeleteRow(int row) override;
    void SetRowImage(int row, int image) override;
    void SelectRow(int row) override;
    bool AnyRowSelected() const override;

    // ITreeSelection
    TreeItem FirstSelected() override;
    TreeItem NextSelected(TreeItem item) override;
    void DeselectAll() override;
    std::optional<EntryCandidate> GetEntryCandidate(TreeItem node) override;
    bool IsDriveName(const std::wstring& text) override;

    // IButtonSet
    void SetVisible(int buttonId, bool visible) override;
    void SetEnabled(int buttonId, bool enabled) override;
    void SetText(int buttonId, const std::wstring& text) override;
    void SetChecked(int buttonId, bool checked) override;

    SelectionPageServices services_;
    std::unique_ptr<IDocumentViewer> viewer_;
    CMSTreeCtrl tree_;
    std::unique_ptr<CFolderTreeModel> model_;
    CListView list_;
    UniqueImageList imageList_;
    std::wstring rootLabel_;
    HCURSOR savedCursor_ = nullptr;
    int waitDepth_ = 0;
    CSelectionPageRules rules_;
};
