/*
 * Answers questions about a wizard page from its template id alone. The functions share no state
 * and can be called in any order.
 */
#include "wizard/text_pages.h"

namespace {

constexpr int kNormal = 400;
constexpr int kBold = 700;

}  // namespace

// Body text is the same on each known page; only the start page has a larger heading, 20 against
// 14.
std::optional<TextPageFonts> TextPageFontsFor(unsigned templateId) {
    switch (templateId) {
        case IDD_STARTUP_PAGE:
            return TextPageFonts{{kBold, 20}, {kNormal, 14}};
        case IDD_SELECTION_PAGE:
        case IDD_PRINTER_SETTINGS_PAGE:
        case IDD_SAVE_PRINT_PAGE:
            return TextPageFonts{{kBold, 14}, {kNormal, 14}};
        default:
            return std::nullopt;
    }
}

bool HasWhiteBanner(unsigned templateId, int controlId) {
    switch (templateId) {
        case IDD_STARTUP_PAGE:
        case IDD_SELECTION_PAGE:
        case IDD_PRINTER_SETTINGS_PAGE:
            return controlId == IDC_HEADING || controlId == IDC_TEXT1 || controlId == IDC_TEXT2;
        case IDD_SAVE_PRINT_PAGE:
            // The second text block keeps the dialog's own background.
            return controlId == IDC_HEADING || controlId == IDC_TEXT1;
        default:
            return false;
    }
}

// Written as an exclusion, so an unknown template gives true here, while the two functions above
// give it no fonts and no banner.
bool PageEndsOnEnterAndEscape(unsigned templateId) {
    // The start page and the file selection page ignore both keys.
    return templateId != IDD_STARTUP_PAGE && templateId != IDD_SELECTION_PAGE;
}
