/*
 * Turns the numeric print settings of a job entry into the words a list row shows. SettingsSummary
 * passes the stored codes through the three lookup functions below and takes the printer and paper
 * names from the entry as they are; the name column has its own two functions. An unknown code
 * gives an empty text rather than an error.
 */
#include "wizard/settings_summary.h"

#include "jobfile/job_documents.h"
#include "model/print_copies.h"

namespace {

// Building a std::wstring from a null pointer is undefined, so null becomes an empty text here.
std::wstring TextOf(const wchar_t* text) { return text != nullptr ? text : L""; }

}  // namespace

std::wstring ColourModeText(std::int32_t mode) {
    switch (mode) {
        case 0:
            return L"Color";
        case 1:
            return L"Black and white";
        case 2:
            return L"Grayscale";
        default:
            return {};
    }
}

std::wstring AlignmentText(std::int32_t alignment) {
    switch (alignment) {
        case 0:
            return L"Center on paper";
        case 1:
            return L"Center in printer margins";
        case 2:
            return L"Align to upper left";
        case 3:
            return L"Align to upper right";
        case 4:
            return L"Align to lower left";
        case 5:
            return L"Align to lower right";
        default:
            return {};
    }
}

// Codes start at 1 here, so a zeroed field gives an empty text.
std::wstring OrientationText(std::int32_t orientation) {
    switch (orientation) {
        case 1:
            return L"Portrait";
        case 2:
            return L"Landscape";
        default:
            return {};
    }
}

std::wstring EntryNameText(const CBatchPrintProp& entry) { return TextOf(entry.fileName); }

int EntryImage(const CBatchPrintProp& entry) {
    return IsSheafFile(entry.fileName) ? kSheafDocumentImage : kOtherEntryImage;
}

std::array<std::wstring, 6> SettingsSummary(const CBatchPrintProp& entry) {
    const CommonPrintProperties& s = entry.common;
    // The flag is read as the byte it is: entries take settings from the host.
    const wchar_t* paper = FlagByte(s.useHPIP) ? s.hpipPaperName : s.paperName;
    // Element 0 is column 1. Colours 2 and 1 with alignment 0 give "Sheet Color: Grayscale; Markup
    // Color: Black and white; Print Alignment: Center on paper"; an unknown code leaves its label
    // with nothing after it.
    return {TextOf(s.printerName),
            // The copies that will print, which a job file may ask more of.
            std::to_wstring(CopiesToPrint(s.copies)), TextOf(paper), L"Full Page",
            L"Sheet Color: " + ColourModeText(s.printColor) + L"; Markup Color: " +
                ColourModeText(s.markupColor) + L"; Print Alignment: " +
                AlignmentText(s.printAlignment),
            OrientationText(s.orientation)};
}
