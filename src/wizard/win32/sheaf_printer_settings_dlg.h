// The printer settings page (template 1003): the job entries with their
// print settings in list 1116, and the hidden viewer control through which
// the host's print settings dialog is shown. Its rules are
// CPrinterSettingsRules; this class binds them to the list, the page's
// messages and the frame.
#pragma once

#include <windows.h>

#include "settings/resource_ids.h"
#include "ui/gdi_handles.h"
#include "ui/list_view.h"
#include "viewer/win32/vn_meridan_viewer2.h"
#include "wizard/printer_settings_rules.h"
#include "wizard/win32/sheaf_page_dlg.h"

class CSheafPrinterSettingsDlg : public CSheafPageDlg,
                                 private IPrinterSettingsView,
                                 private ISettingsList {
  public:
    // viewerClass: the control created; tests name another to prove what
    // happens without one.
    explicit CSheafPrinterSettingsDlg(const PrinterSettingsContext& context,
                                      const CLSID& viewerClass = CLSID_MeridanViewer);
    ~CSheafPrinterSettingsDlg() override;

    const CPrinterSettingsRules& rules() const { return rules_; }

  protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    std::optional<LRESULT> OnNotify(const NMHDR& header) override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    // IPrinterSettingsView
    ISettingsList& List() override { return *this; }
    WindowHandle PageWindow() const override;
    void EnableSettingsButton(bool enabled) override;
    void RemoveQueuedRequests() override;
    void PostSettingsRequest() override;

    // ISettingsList
    int RowCount() const override;
    void DeleteAllRows() override;
    std::wstring CellText(int row, int column) const override;
    void SetCellText(int row, int column, const std::wstring& text) override;
    int SelectionMark() const override;
    void SelectOnly(int row) override;
    void Focus() override;
    void AppendRow(const std::wstring& name, int image) override;
    std::vector<int> SelectedRows() const override;

    CListView list() const { return CListView(Item(IDC_JOB_LIST)); }

    IResourceStrings& strings_;
    CVnMeridanViewer2 viewer_;
    CPrinterSettingsRules rules_;
    UniqueImageList images_;
};
