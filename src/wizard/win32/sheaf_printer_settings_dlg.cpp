#include "wizard/win32/sheaf_printer_settings_dlg.h"

#include "settings/resource_ids.h"
#include "ui/fonts.h"
#include "ui/module_state.h"
#include "ui/static_text.h"
#include "wizard/settings_summary.h"
#include "wizard/text_pages.h"
#include "wizard/wizard_messages.h"

namespace {

constexpr int kImageWidth = 17;
constexpr int kHeadingWeight = 700;
constexpr int kBodyWeight = 400;
constexpr int kTextHeight = 14;

}  // namespace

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
    if (HFONT dialogFont = CWindowRef(GetSafeHwnd()).Font(); dialogFont != nullptr) {
        UniqueFont heading = MakeFont(dialogFont, kHeadingWeight, kTextHeight);
        UniqueFont body = MakeFont(dialogFont, kBodyWeight, kTextHeight);
        if (heading) CStaticText(Item(kHeadingControl)).SetFont(heading.get(), true);
        if (body) {
            for (int id : kBodyControls) CStaticText(Item(id)).SetFont(body.get(), true);
        }
        headingFont_ = std::move(heading);
        bodyFont_ = std::move(body);
    }

    images_.reset(::ImageList_LoadImageW(CurrentResourceHandle(), MAKEINTRESOURCEW(IDB_TREE_IMAGES),
                                         kImageWidth, 1, RGB(255, 255, 255), IMAGE_BITMAP,
                                         LR_CREATEDIBSECTION));
    const CListView rows = list();
    rows.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (std::size_t i = 0; i < kSettingsColumns.size(); ++i)
        rows.InsertColumn(static_cast<int>(i),
                          strings_.ResourceString(kSettingsColumns[i].headingId),
                          kSettingsColumns[i].width);
    if (images_) rows.SetImageList(images_.get());

    rules_.OnInitDialog();
    return true;
}

void CSheafPrinterSettingsDlg::OnDestroy() {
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
    while (::PeekMessageW(&queued, GetSafeHwnd(), UM_EDIT_PRINT_SETTINGS, UM_EDIT_PRINT_SETTINGS,
                          PM_REMOVE) != FALSE) {
    }
}

void CSheafPrinterSettingsDlg::PostSettingsRequest() {
    ::PostMessageW(GetSafeHwnd(), UM_EDIT_PRINT_SETTINGS, 0, 0);
}

void CSheafPrinterSettingsDlg::DeleteAllRows() { list().DeleteAllItems(); }

int CSheafPrinterSettingsDlg::RowCount() const { return list().ItemCount(); }

void CSheafPrinterSettingsDlg::AppendRow(const std::wstring& name, int image) {
    list().InsertItem(list().ItemCount(), name, image);
}

void CSheafPrinterSettingsDlg::SetCellText(int row, int column, const std::wstring& text) {
    list().SetItemText(row, column, text);
}

std::wstring CSheafPrinterSettingsDlg::NameOf(int row) const { return list().ItemText(row, 0); }

std::vector<int> CSheafPrinterSettingsDlg::SelectedRows() const {
    std::vector<int> rows;
    const CListView view = list();
    for (int row = view.NextSelected(); row >= 0; row = view.NextSelected(row)) {
        // A list that answered out of order would loop for ever.
        if (!rows.empty() && row <= rows.back()) break;
        rows.push_back(row);
    }
    return rows;
}

int CSheafPrinterSettingsDlg::SelectionMark() const {
    return static_cast<int>(::SendMessageW(Item(IDC_JOB_LIST), LVM_GETSELECTIONMARK, 0, 0));
}

void CSheafPrinterSettingsDlg::SelectFirstRow() {
    HWND rows = Item(IDC_JOB_LIST);
    ::SendMessageW(rows, LVM_SETSELECTIONMARK, 0, 0);
    LVITEMW state{};
    // Every other row loses its selection; row 0 is selected and focused.
    state.stateMask = LVIS_SELECTED;
    state.state = 0;
    ::SendMessageW(rows, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(&state));
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(rows, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    ::SetFocus(rows);
}
