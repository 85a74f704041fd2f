/*
 * Ties the printer settings page's list, messages and frame to its rules. List clicks, the showing
 * of the page and edit requests go to rules_, which reads and changes the list through the methods
 * further down. An edit request can also be queued: PostSettingsRequest posts it, OnMessage
 * receives it and RemoveQueuedRequests withdraws it.
 */
#include "wizard/win32/sheaf_printer_settings_dlg.h"

#include "settings/resource_ids.h"
#include "wizard/settings_summary.h"
#include "wizard/win32/page_images.h"
#include "wizard/wizard_messages.h"

// rules_ is given viewer_, which is declared before it and therefore is built first and destroyed
// last.
CSheafPrinterSettingsDlg::CSheafPrinterSettingsDlg(const PrinterSettingsContext& context,
                                                   const CLSID& viewerClass)
    : CSheafPageDlg(IDD_PRINTER_SETTINGS_PAGE),
      strings_(context.strings),
      viewer_(viewerClass),
      rules_(context, *this, viewer_) {}

CSheafPrinterSettingsDlg::~CSheafPrinterSettingsDlg() {
    // The list lets go of the images before they go.
    if (GetSafeHwnd() != nullptr) list().SetImageList(nullptr);
}

bool CSheafPrinterSettingsDlg::OnInitDialog() {
    CSheafPageDlg::OnInitDialog();
    images_ = LoadPageImages();
    const CListView rows = list();
    rows.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (std::size_t i = 0; i < kSettingsColumns.size(); ++i)
        rows.InsertColumn(static_cast<int>(i),
                          strings_.ResourceString(kSettingsColumns[i].headingId),
                          kSettingsColumns[i].width);
    // Without images the page still works; its rows just show no pictures.
    if (images_) rows.SetImageList(images_.get());

    // The rules come last because the rows they add need the columns and images set up above.
    rules_.OnInitDialog();
    return true;
}

void CSheafPrinterSettingsDlg::OnDestroy() {
    // The rules finish first, while the list still has its rows and images.
    rules_.OnDestroy();
    list().SetImageList(nullptr);
}

std::optional<LRESULT> CSheafPrinterSettingsDlg::OnNotify(const NMHDR& header) {
    if (header.idFrom != IDC_JOB_LIST) return std::nullopt;
    if (header.code == NM_CLICK) {
        rules_.OnListClick();
        return 0;
    }
    if (header.code == NM_DBLCLK) {
        rules_.OnListDoubleClick();
        return 0;
    }
    return std::nullopt;
}

std::optional<LRESULT> CSheafPrinterSettingsDlg::OnMessage(UINT message, WPARAM wParam,
                                                           LPARAM lParam) {
    // lParam is 0 when a ShowWindow call caused the message and SW_PARENTOPENING when a parent is
    // being restored. The empty result lets default handling go on in either case.
    if (message == WM_SHOWWINDOW) {
        // Only the frame's showing of the page rebuilds the list, not a
        // parent that opens again, which would reset the user's selection.
        if (wParam != FALSE && lParam == 0) rules_.OnShow();
        return std::nullopt;
    }
    if (message == UM_EDIT_PRINT_SETTINGS) {
        rules_.OnEditPrintSettings();
        return 0;
    }
    return std::nullopt;
}

WindowHandle CSheafPrinterSettingsDlg::PageWindow() const {
    return reinterpret_cast<WindowHandle>(GetSafeHwnd());
}

void CSheafPrinterSettingsDlg::EnableSettingsButton(bool enabled) {
    ::SendMessageW(::GetParent(GetSafeHwnd()), UM_ENABLE_SETTINGS_BUTTON, 0, enabled ? 1 : 0);
}

void CSheafPrinterSettingsDlg::RemoveQueuedRequests() {
    MSG queued{};
    // Several requests may be waiting, so the loop runs until none is found. Equal lower and upper
    // bounds limit it to this one message.
    while (::PeekMessageW(&queued, GetSafeHwnd(), UM_EDIT_PRINT_SETTINGS, UM_EDIT_PRINT_SETTINGS,
                          PM_REMOVE) != FALSE) {
    }
}

// Posted rather than sent, so the edit starts only after the current handler has returned.
void CSheafPrinterSettingsDlg::PostSettingsRequest() {
    ::PostMessageW(GetSafeHwnd(), UM_EDIT_PRINT_SETTINGS, 0, 0);
}

void CSheafPrinterSettingsDlg::DeleteAllRows() { list().DeleteAllItems(); }

int CSheafPrinterSettingsDlg::RowCount() const { return list().ItemCount(); }

void CSheafPrinterSettingsDlg::AppendRow(const std::wstring& name, int image) {
    // The item count is the index just past the last row, which puts the new row at the end.
    list().InsertItem(list().ItemCount(), name, image);
}

void CSheafPrinterSettingsDlg::SetCellText(int row, int column, const std::wstring& text) {
    list().SetItemText(row, column, text);
}

std::wstring CSheafPrinterSettingsDlg::CellText(int row, int column) const {
    return list().ItemText(row, column);
}

std::vector<int> CSheafPrinterSettingsDlg::SelectedRows() const {
    std::vector<int> rows;
    const CListView view = list();
    // Each search starts after the row found last and a negative answer ends it: with rows 1 and 4
    // selected the result is {1, 4}. Were 1 to come back after 4, the check below would stop there
    // and keep {1, 4}.
    for (int row = view.NextSelected(); row >= 0; row = view.NextSelected(row)) {
        // A list that answered out of order would loop for ever.
        if (!rows.empty() && row <= rows.back()) break;
        rows.push_back(row);
    }
    return rows;
}

int CSheafPrinterSettingsDlg::SelectionMark() const { return list().SelectionMark(); }

void CSheafPrinterSettingsDlg::SelectOnly(int row) { list().SelectOnly(row); }

void CSheafPrinterSettingsDlg::Focus() { list().Focus(); }
