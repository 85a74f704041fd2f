/*
 * Lets the user change the settings of a waiting batch print. The settings come from a shared
 * record that another module publishes; they are copied, turned into a settings object, edited in
 * a modal dialog, and handed back through a function that module exports. While the dialog is open
 * the controls hold the user's choices, and the preview is drawn from them; the settings object is
 * written only once every field has passed its check on OK. Choosing a printer reloads the papers
 * and margins that the paper list, the size text and the preview depend on.
 */
#include "viewer_control/print_settings_dialog.h"

#include <commctrl.h>
#include <winspool.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "contract/publish_to_pdf.h"
#include "contract/published_record_name.h"
#include "model/print_copies.h"
#include "model/print_properties.h"
#include "platform/win32/unique_handles.h"
#include "platform/win32/win32_os_version.h"
#include "platform/win32/win32_printing.h"
#include "platform/win32/win32_registry.h"
#include "print_settings/record_image.h"
#include "print_settings/settings_choices.h"
#include "print_settings/standard_papers.h"
#include "settings/printing_key.h"
#include "sheaf/sheaf_color_mode.h"
#include "sheaf/sheaf_limits.h"
#include "sheaf/sheaf_page_range.h"
#include "sheaf/sheaf_page_transform.h"
#include "ui/dialog.h"
#include "ui/module_state.h"
#include "ui/window_ref.h"
#include "viewer_control/print_settings_ids.h"
#include "viewer_control/sheet_preview_painter.h"

namespace {

constexpr wchar_t kCaption[] = L"Print Settings";
constexpr wchar_t kModuleName[] = L"SheafBatchPrint.dll";
// Counted in characters without the terminator. A longer text is refused as a whole, not cut.
constexpr std::size_t kMaxRecordText = 4096;
// The message in OnOK spells this limit out, so both have to change together.
constexpr int kMaxScale = 1000;

using SetBatchPrintPropFunction = void(__cdecl*)(const CBatchPrintProp*);

// The position in the list is the code stored in printColor and markupColor, so the order must not
// change. The alignments below follow the same rule for printAlignment.
constexpr std::array<const wchar_t*, 3> kColorModes = {L"Color", L"Black and white", L"Grayscale"};
constexpr std::array<const wchar_t*, 6> kAlignments = {
    L"Center on paper",      L"Center in printer margins", L"Align to upper left",
    L"Align to upper right", L"Align to lower left",       L"Align to lower right"};

// Finds the module this code was linked into by the address of one of its own functions, which
// works in a DLL as well as in a program. The reference count is left alone, so the handle must
// not be freed.
HINSTANCE OwnModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&OwnModule), &module);
    return module;
}

// A text of this process at address, read only where the memory is
// committed and readable, and only up to its terminator or kMaxRecordText.
std::optional<std::wstring> ReadTextAt(std::uintptr_t address) {
    // A zero address means no text. With two-byte characters an odd address cannot be the start of
    // one either.
    if (address == 0 || address % alignof(wchar_t) != 0) return std::nullopt;
    std::wstring text;
    auto* next = reinterpret_cast<const wchar_t*>(address);
    // Works region by region: one query covers the characters up to the region's end, and a text
    // that runs past it leads to a new query there. The <= lets a text of exactly 4096 characters
    // through, because its terminator is still looked at; one more character ends both loops.
    while (text.size() <= kMaxRecordText) {
        MEMORY_BASIC_INFORMATION region{};
        if (::VirtualQuery(next, &region, sizeof(region)) != sizeof(region) ||
            region.State != MEM_COMMIT ||
            (region.Protect & (PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                               PAGE_EXECUTE_READWRITE)) == 0 ||
            (region.Protect & PAGE_GUARD) != 0)
            return std::nullopt;
        const auto* end = reinterpret_cast<const wchar_t*>(
            static_cast<const unsigned char*>(region.BaseAddress) + region.RegionSize);
        for (; next < end && text.size() <= kMaxRecordText; ++next) {
            if (*next == L'\0') return text;
            text.push_back(*next);
        }
    }
    return std::nullopt;
}

// The settings in the shared record the module published, as a record of
// our own; nullopt when there is no such record.
std::optional<std::array<std::uint8_t, kRecordImageSize>> ReadSharedRecord() {
    Win32Registry registry;
    Win32OsVersion os;
    CSystemVersion version(os);
    std::wstring name;
    if (ReadPublishedRecordName(registry, version, name) != RecordNameRead::kFound)
        return std::nullopt;

    UniqueKernelHandle mapping(::OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str()));
    if (!mapping) return std::nullopt;
    UniqueMappedView view(::MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, kRecordImageSize));
    if (!view) return std::nullopt;
    // The view must span the full image before it is copied, or the copy would read past its end.
    MEMORY_BASIC_INFORMATION region{};
    if (::VirtualQuery(view.get(), &region, sizeof(region)) != sizeof(region) ||
        region.RegionSize < kRecordImageSize)
        return std::nullopt;
    // The bytes are copied out so that the view and the mapping can be closed on return. The
    // dialog then works on a snapshot, and later changes to the shared record do not reach it.
    std::array<std::uint8_t, kRecordImageSize> image{};
    std::memcpy(image.data(), view.get(), kRecordImageSize);
    return image;
}

// What one destination offers: its papers, the identifier of the paper its own settings name (0
// when they name none), and the unprintable edges for the preview.
struct PrinterPapers {
    std::vector<PaperOffer> papers;
    std::int16_t currentId = 0;
    PreviewMargins margins;
};

PrinterPapers PapersOf(IPrinting& printing, const std::wstring& printer) {
    PrinterPapers result;
    // No driver stands behind "Publish to PDF": asking the spooler for it
    // would fail, or find a queue that happens to bear the name. A PDF page
    // has no unprintable edge, so its margins stay 0.
    if (IsPublishToPdf(printer)) {
        result.papers = PublishToPdfPapers();
        result.currentId = kStandardPaperDefaultId;
        return result;
    }
    // When the printer cannot be opened the port stays empty and the driver is still asked for its
    // papers.
    std::wstring port;
    if (auto opened = printing.OpenNamedPrinter(printer)) {
        port = opened->PortName().value_or(L"");
        DeviceSettings settings;
        // The size has to be asked for first, as it differs between drivers. The paper is taken
        // only when the settings mark that field as filled; otherwise its value means nothing.
        const std::int32_t size = opened->DeviceSettingsSize();
        if (size > 0 && opened->ReadDeviceSettings(size, settings) == DeviceSettingsRead::kRead &&
            (settings.fields & printing::kFieldPaperSize) != 0)
            result.currentId = settings.paper;
    }
    std::vector<PaperNameEntry> names;
    std::vector<std::int16_t> ids;
    std::vector<PaperDimensions> sizes;
    printing.PaperNames(printer, port, names);
    printing.PaperIds(printer, port, ids);
    printing.PaperSizes(printer, port, sizes);
    // A driver that lists fewer of one than of another: only full entries.
    const std::size_t count = std::min({names.size(), ids.size(), sizes.size()});
    for (std::size_t i = 0; i < count; ++i) {
        const PaperNameEntry& entry = names[i];
        // A name that fills its whole entry has no terminator. The search then stops at the
        // entry's end and the full length is used.
        const std::size_t length = std::find(entry.begin(), entry.end(), L'\0') - entry.begin();
        result.papers.push_back(
            {ids[i], std::wstring(entry.data(), length), sizes[i].width, sizes[i].height});
    }
    // The printable area, for "Center in printer margins".
    UniqueDeviceContext info(::CreateICW(L"WINSPOOL", printer.c_str(), nullptr, nullptr));
    if (info) {
        // An information context is enough to ask for measures, and no print job is started. If it
        // cannot be made, or reports no resolution, the margins keep their initial values.
        const double dpiX = ::GetDeviceCaps(info.get(), LOGPIXELSX);
        const double dpiY = ::GetDeviceCaps(info.get(), LOGPIXELSY);
        if (dpiX > 0 && dpiY > 0) {
            const double offsetX = ::GetDeviceCaps(info.get(), PHYSICALOFFSETX);
            const double offsetY = ::GetDeviceCaps(info.get(), PHYSICALOFFSETY);
            const double width = ::GetDeviceCaps(info.get(), PHYSICALWIDTH);
            const double height = ::GetDeviceCaps(info.get(), PHYSICALHEIGHT);
            const double printableX = ::GetDeviceCaps(info.get(), HORZRES);
            const double printableY = ::GetDeviceCaps(info.get(), VERTRES);
            auto mm = [](double dots, double dpi) { return std::max(0.0, dots / dpi * 25.4); };
            // The far edges are what is left of the paper after the near offset and the printable
            // part. With 4960 dots of width, 4760 printable and an offset of 100, the right margin
            // is 100 dots, or about 4.2 mm at 600 dots per inch. A negative remainder becomes 0.
            result.margins = {mm(offsetX, dpiX), mm(offsetY, dpiY),
                              mm(width - printableX - offsetX, dpiX),
                              mm(height - printableY - offsetY, dpiY)};
        }
    }
    return result;
}

// Paper sizes are kept in tenths of a millimetre: 2159 becomes "215.9" and 2100 becomes "210.0".
// The point is fixed, whatever the user's locale.
std::wstring FormatTenths(std::int32_t tenths) {
    const std::int32_t whole = tenths / 10, part = std::abs(tenths % 10);
    return std::to_wstring(whole) + L"." + std::to_wstring(part);
}

void AddItems(HWND combo, const auto& texts) {
    for (const wchar_t* text : texts)
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// A code outside the list selects the first entry, not the nearest one: with three colour modes,
// both -1 and 3 give 0.
int ClampIndex(std::int32_t code, std::size_t count) {
    return code >= 0 && static_cast<std::size_t>(code) < count ? code : 0;
}

// The dialog itself. Row numbers of the printer and paper lists are used as indexes into printers_
// and papers_, so these lists must keep the order in which they were filled and may not be sorted
// by the control.
class CPrintSettingsDialog : public CDialog {
  public:
    CPrintSettingsDialog(CBatchPrintProp& settings, std::shared_ptr<const SheafDocument> document,
                         IPrinting& printing)
        : CDialog(IDD_PRINT_SETTINGS),
          printing_(printing),
          settings_(settings),
          document_(std::move(document)) {}

    // The template is taken from resources. An exception raised while the
    // dialog runs, while it starts included, ends it and is rethrown here.
    INT_PTR Run(HWND owner, HINSTANCE resources) {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
        // Has to stay alive until DoModal returns, so it is a named local and not a temporary.
        const CResourceHandleScope scope(resources);
        return DoModal(owner);
    }

  private:
    bool OnInitDialog() override {
        FillControls();
        return true;
    }

    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DRAWITEM && wParam == IDC_PREVIEW) {
            DrawPreview(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return std::nullopt;
    }

    void FillControls() {
        const CommonPrintProperties& c = settings_.common;
        // The printer is filled in and selected before the papers, because FillPapers reads the
        // selection to know whose papers to load.
        printers_ = DestinationChoices(printing_.PrinterNames());
        HWND printerList = Item(IDC_PRINTER);
        for (const std::wstring& name : printers_)
            ::SendMessageW(printerList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        const int printer =
            ChoosePrinter(printers_, c.printerName, printing_.DefaultPrinterName().value_or(L""));
        ::SendMessageW(printerList, CB_SETCURSEL, printer, 0);
        FillPapers(c.paperSize, c.paperName);

        ::CheckRadioButton(GetSafeHwnd(), IDC_PORTRAIT, IDC_LANDSCAPE,
                           c.orientation == 2 ? IDC_LANDSCAPE : IDC_PORTRAIT);
        AddItems(Item(IDC_SHEET_COLOR), kColorModes);
        AddItems(Item(IDC_MARKUP_COLOR), kColorModes);
        ::SendMessageW(Item(IDC_SHEET_COLOR), CB_SETCURSEL,
                       ClampIndex(c.printColor, kColorModes.size()), 0);
        ::SendMessageW(Item(IDC_MARKUP_COLOR), CB_SETCURSEL,
                       ClampIndex(c.markupColor, kColorModes.size()), 0);
        AddItems(Item(IDC_ALIGNMENT), kAlignments);
        ::SendMessageW(Item(IDC_ALIGNMENT), CB_SETCURSEL,
                       ClampIndex(c.printAlignment, kAlignments.size()), 0);

        ::CheckRadioButton(GetSafeHwnd(), IDC_FIT_TO_PAPER, IDC_SCALE,
                           c.fitToPaper ? IDC_FIT_TO_PAPER : IDC_SCALE);
        ::SetDlgItemInt(GetSafeHwnd(), IDC_SCALE_VALUE,
                        static_cast<UINT>(std::clamp(c.printToScale, 1, kMaxScale)), FALSE);
        ::SendMessageW(Item(IDC_COPIES_SPIN), UDM_SETRANGE32, 1, kMaxPrintCopies);
        ::SetDlgItemInt(GetSafeHwnd(), IDC_COPIES, static_cast<UINT>(CopiesToPrint(c.copies)),
                        FALSE);
        Check(IDC_COLLATE, c.collate);
        Check(IDC_REVERSE_ORDER, c.reverseOrder);
        Check(IDC_PRINT_AS_IMAGE, c.printAsImage);
        Check(IDC_USE_SHEAF_PAPER, c.useSheafPaperSize);
        ::CheckRadioButton(GetSafeHwnd(), IDC_RANGE_ALL, IDC_RANGE_TEXT,
                           c.pageRange == kSheafPageRangeText ? IDC_RANGE_TEXT : IDC_RANGE_ALL);
        // A record without a range text leaves the field empty.
        if (c.printRangeStr != nullptr)
            ::SetDlgItemTextW(GetSafeHwnd(), IDC_RANGE, c.printRangeStr);
        // Comes last, since it reads the buttons that were set above.
        UpdateEnabling();
    }

    // Loads the papers and margins of the selected printer and chooses among them by the wanted
    // identifier and name, with the printer's current paper as a further hint. Without a selected
    // printer the list becomes empty and the margins go back to their defaults.
    void FillPapers(std::int16_t id, const wchar_t* name) {
        const int printer = Selected(IDC_PRINTER);
        PrinterPapers offered;
        if (printer >= 0)
            offered = PapersOf(printing_, printers_[static_cast<std::size_t>(printer)]);
        papers_ = std::move(offered.papers);
        margins_ = offered.margins;
        HWND paperList = Item(IDC_PAPER);
        ::SendMessageW(paperList, CB_RESETCONTENT, 0, 0);
        for (const PaperOffer& paper : papers_)
            ::SendMessageW(paperList, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(paper.name.c_str()));
        ::SendMessageW(paperList, CB_SETCURSEL, ChoosePaper(papers_, id, name, offered.currentId),
                       0);
        // Selecting a row by message sends no CBN_SELCHANGE, so the size text has to be updated by
        // hand.
        ShowPaperSize();
    }

    void ShowPaperSize() {
        const PaperOffer* paper = SelectedPaper();
        // A paper of 2100 by 2970 tenths shows as "210.0 x 297.0 mm". With no paper selected the
        // text is cleared, so the size of an earlier one does not linger.
        const std::wstring text = paper == nullptr ? L""
                                                   : FormatTenths(paper->width) + L" x " +
                                                         FormatTenths(paper->height) + L" mm";
        ::SetDlgItemTextW(GetSafeHwnd(), IDC_PAPER_SIZE, text.c_str());
    }

    bool OnCommand(WORD id, WORD code, HWND) override {
        switch (id) {
            case IDC_PRINTER:
                if (code == CBN_SELCHANGE) {
                    // Keep the paper chosen so far where the new printer has it.
                    const PaperOffer* paper = SelectedPaper();
                    // Identifier and name are copied, because FillPapers replaces papers_ and
                    // leaves the pointer dangling.
                    const std::int16_t keepId = paper != nullptr ? paper->id : 0;
                    const std::wstring keepName = paper != nullptr ? paper->name : L"";
                    FillPapers(keepId, keepName.c_str());
                    Redraw();
                }
                return true;
            case IDC_PAPER:
                if (code == CBN_SELCHANGE) {
                    ShowPaperSize();
                    Redraw();
                }
                return true;
            case IDC_SHEET_COLOR:
            case IDC_MARKUP_COLOR:
            case IDC_ALIGNMENT:
                if (code == CBN_SELCHANGE) Redraw();
                return true;
            case IDC_SCALE_VALUE:
                if (code == EN_CHANGE) Redraw();
                return true;
            case IDC_PORTRAIT:
            case IDC_LANDSCAPE:
            case IDC_FIT_TO_PAPER:
            case IDC_SCALE:
            case IDC_USE_SHEAF_PAPER:
            case IDC_RANGE_ALL:
            case IDC_RANGE_TEXT:
                // These buttons can switch a field on or off, so enabling is brought up to date
                // before the repaint is asked for.
                UpdateEnabling();
                Redraw();
                return true;
            default:
                return false;
        }
    }

    // The scale can be typed only when the sheet is not fitted to the paper, and the range only
    // when a range is to be printed. A disabled field keeps its text, so switching back and forth
    // loses nothing.
    void UpdateEnabling() {
        ::EnableWindow(Item(IDC_SCALE_VALUE), !Checked(IDC_FIT_TO_PAPER));
        ::EnableWindow(Item(IDC_RANGE), Checked(IDC_RANGE_TEXT));
    }

    // Refuses the choice with a message when a field holds no usable value.
    bool Refuse(int id, const wchar_t* text) {
        ::MessageBoxW(GetSafeHwnd(), text, kCaption, MB_OK | MB_ICONWARNING);
        ::SetFocus(Item(id));
        return false;
    }

    // The field is read as unsigned, so text, an empty field or a minus sign fails the
    // translation. low must not be negative, as both bounds are compared as unsigned numbers. On
    // failure value is left as it was.
    bool ReadNumber(int id, int low, int high, int& value) {
        BOOL translated = FALSE;
        const UINT number = ::GetDlgItemInt(GetSafeHwnd(), id, &translated, FALSE);
        if (!translated || number < static_cast<UINT>(low) || number > static_cast<UINT>(high))
            return false;
        value = static_cast<int>(number);
        return true;
    }

    // Checks every field first and writes afterwards. A refused value therefore leaves the
    // settings untouched and the dialog open, with the focus on the field to correct.
    void OnOK() override {
        const int printer = Selected(IDC_PRINTER);
        if (printer < 0) {
            Refuse(IDC_PRINTER, L"There is no printer to print on.");
            return;
        }
        int copies = 1, scale = 100;
        if (!ReadNumber(IDC_COPIES, 1, kMaxPrintCopies, copies)) {
            const std::wstring text = L"The number of copies must be a number from 1 to " +
                                      std::to_wstring(kMaxPrintCopies) + L".";
            Refuse(IDC_COPIES, text.c_str());
            return;
        }
        // The scale is checked only when it will be used, so a bad number in the disabled field
        // cannot block OK.
        const bool fit = Checked(IDC_FIT_TO_PAPER);
        if (!fit && !ReadNumber(IDC_SCALE_VALUE, 1, kMaxScale, scale)) {
            Refuse(IDC_SCALE_VALUE, L"The scale must be a number from 1 to 1000 per cent.");
            return;
        }
        const bool range = Checked(IDC_RANGE_TEXT);
        const std::wstring rangeText = CWindowRef(Item(IDC_RANGE)).Text();
        if (range) {
            // Without a document, the text is checked against the most
            // sheets a document can hold.
            const std::size_t sheets = document_ ? document_->sheets.size() : kSheafMaxSheets;
            if (!SheafParsePageRange(rangeText, sheets).ok) {
                Refuse(IDC_RANGE,
                       L"The sheets to print are not a valid range: give sheet numbers and "
                       L"ranges such as 1-3, 5, 8- within the document.");
                return;
            }
        }

        CommonPrintProperties& c = settings_.common;
        SetPrinterName(c, printers_[static_cast<std::size_t>(printer)].c_str());
        c.usePrinterName = true;
        if (const PaperOffer* paper = SelectedPaper()) {
            // Worked out before the fields below are overwritten, or it would find no difference.
            // The null test comes before the comparison, which needs a real string.
            const bool changed =
                paper->id != c.paperSize || c.paperName == nullptr || paper->name != c.paperName;
            c.paperSize = paper->id;
            SetPaperName(c, paper->name.c_str());
            c.paperSizeWidth = paper->width;
            c.paperSizeHeight = paper->height;
            // A paper picked here replaces any vendor paper selection.
            if (changed) c.useHPIP = false;
        }
        // FillControls reads this the other way round: 2 selects landscape and every other value
        // portrait.
        c.orientation = Checked(IDC_LANDSCAPE) ? 2 : 1;
        c.printColor = Selected(IDC_SHEET_COLOR);
        c.markupColor = Selected(IDC_MARKUP_COLOR);
        c.fitToPaper = fit;
        // When the sheet is fitted, the record keeps its earlier scale. The range text further
        // down is kept in the same way when all sheets are printed.
        if (!fit) c.printToScale = scale;
        c.printAlignment = Selected(IDC_ALIGNMENT);
        c.copies = static_cast<std::int16_t>(copies);
        c.collate = Checked(IDC_COLLATE);
        c.reverseOrder = Checked(IDC_REVERSE_ORDER);
        c.pageRange = range ? kSheafPageRangeText : kSheafPageRangeAll;
        if (range) SetPrintRangeStr(c, rangeText.c_str());
        c.printAsImage = Checked(IDC_PRINT_AS_IMAGE);
        c.useSheafPaperSize = Checked(IDC_USE_SHEAF_PAPER);
        EndDialog(IDOK);
    }

    // Collects the request from the controls, not from settings_, so the preview shows choices
    // that are not confirmed yet. Only the document's first sheet is shown; without a document, or
    // with an empty one, the request names no sheet.
    void DrawPreview(const DRAWITEMSTRUCT& item) {
        PreviewRequest request;
        if (document_ && !document_->sheets.empty()) request.sheet = &document_->sheets.front();
        if (const PaperOffer* paper = SelectedPaper()) {
            // From tenths to millimetres: 2100 becomes 210.0. With no paper selected, the
            // request's own default size stands.
            request.paperWidthMm = paper->width / 10.0;
            request.paperHeightMm = paper->height / 10.0;
        }
        request.landscape = Checked(IDC_LANDSCAPE);
        request.useSheetPaper = Checked(IDC_USE_SHEAF_PAPER);
        request.margins = margins_;
        request.placement.fitToPaper = Checked(IDC_FIT_TO_PAPER);
        int scale = 100;
        // While the user types, the field may be empty or out of range for a moment; the preview
        // then uses 100 per cent and shows no message.
        request.placement.scalePercent =
            ReadNumber(IDC_SCALE_VALUE, 1, kMaxScale, scale) ? scale : 100;
        // With nothing selected the list answers -1, which is raised to the first alignment.
        request.placement.alignment = std::max(0, Selected(IDC_ALIGNMENT));
        request.options.sheetMode = SheafColorModeFromCode(Selected(IDC_SHEET_COLOR));
        request.options.markupMode = SheafColorModeFromCode(Selected(IDC_MARKUP_COLOR));
        // A preview that cannot be drawn must not end the dialog.
        try {
            PaintSheetPreview(item.hDC, item.rcItem, request);
        } catch (...) {
        }
    }

    // The pointer leads into papers_ and is good only until FillPapers runs again. It is null when
    // no row is selected.
    const PaperOffer* SelectedPaper() const {
        const int paper = Selected(IDC_PAPER);
        return paper >= 0 && static_cast<std::size_t>(paper) < papers_.size()
                   ? &papers_[static_cast<std::size_t>(paper)]
                   : nullptr;
    }
    int Selected(int id) const {
        // CB_GETCURSEL gives CB_ERR, which is -1, when no row is selected, so callers test for a
        // negative result before using it as an index.
        return static_cast<int>(::SendMessageW(Item(id), CB_GETCURSEL, 0, 0));
    }
    bool Checked(int id) const { return ::IsDlgButtonChecked(GetSafeHwnd(), id) == BST_CHECKED; }
    void Check(int id, bool on) {
        ::CheckDlgButton(GetSafeHwnd(), id, on ? BST_CHECKED : BST_UNCHECKED);
    }
    // Only marks the preview as out of date. Several changes in quick succession can end in a
    // single repaint.
    void Redraw() { ::InvalidateRect(Item(IDC_PREVIEW), nullptr, FALSE); }

    IPrinting& printing_;
    // Refers to the caller's object, which has to outlive the dialog.
    CBatchPrintProp& settings_;
    std::shared_ptr<const SheafDocument> document_;
    std::vector<std::wstring> printers_;
    std::vector<PaperOffer> papers_;
    PreviewMargins margins_;
};

}  // namespace

PrintSettingsOutcome ShowPrintSettingsDialog(HWND owner,
                                             std::shared_ptr<const SheafDocument> document) {
    Win32Printing printing;
    return ShowPrintSettingsDialog(owner, std::move(document), printing, OwnModule());
}

PrintSettingsOutcome ShowPrintSettingsDialog(HWND owner,
                                             std::shared_ptr<const SheafDocument> document,
                                             IPrinting& printing, HINSTANCE resources) {
    // Looks the module up without loading it or adding a reference. If it is not in this process,
    // or lacks the export, handBack is null.
    HMODULE module = ::GetModuleHandleW(kModuleName);
    auto handBack = module != nullptr
                        ? reinterpret_cast<SetBatchPrintPropFunction>(reinterpret_cast<void*>(
                              ::GetProcAddress(module, "SetBatchPrintProp")))
                        : nullptr;
    // The record is read only when there is a function to give the result to. A missing function
    // and a missing record therefore end in the same message and the same outcome.
    const std::optional<std::array<std::uint8_t, kRecordImageSize>> image =
        handBack != nullptr ? ReadSharedRecord() : std::nullopt;
    if (!image) {
        ::MessageBoxW(owner,
                      L"No batch print is waiting for print settings, so there is nothing to "
                      L"change them for.",
                      kCaption, MB_OK | MB_ICONINFORMATION);
        return PrintSettingsOutcome::kNoRecord;
    }
    CBatchPrintProp settings;
    // The image is plain bytes, so ReadTextAt is passed along to fetch the texts it refers to by
    // address.
    ReadRecordImage(*image, &ReadTextAt, settings);

    CPrintSettingsDialog dialog(settings, std::move(document), printing);
    const INT_PTR result = dialog.Run(owner, resources);
    // The other module hears of the settings only after OK. On cancel or failure the edited object
    // is simply dropped.
    if (result == IDOK) {
        handBack(&settings);
        return PrintSettingsOutcome::kConfirmed;
    }
    // A result that is neither OK nor Cancel, such as -1 from a dialog that could not be created,
    // counts as a failure.
    return result == IDCANCEL ? PrintSettingsOutcome::kCancelled : PrintSettingsOutcome::kFailed;
}
