// What every page of the wizard decides apart from drawing: the fonts of its
// heading and text blocks, the controls drawn on the white banner, and
// whether Enter and Escape end the page. CSheafPageDlg, the base of the four
// Win32 pages, reads these rules and nothing else does.
//
// The binding: in WM_INITDIALOG, when the page window has a font, make the
// heading font and the body font from it with MakeFont (weight, height in
// logical units) and set the heading font on kHeadingControl and the body
// font on each of kBodyControls, redrawing at once; without a font the
// controls keep the dialog font. In WM_CTLCOLOR*, return the page's white
// brush (colour kBannerColour, made at the first request) when
// HasWhiteBanner(page template, control id) holds, else the default colours.
// A page's own IDOK and IDCANCEL commands end it only when
// PageEndsOnEnterAndEscape(page template) holds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "settings/resource_ids.h"

struct FontSpec {
    int weight;
    int height;
};

struct TextPageFonts {
    FontSpec heading;
    FontSpec body;
};

inline constexpr int kHeadingControl = IDC_HEADING;
inline constexpr std::array<int, 2> kBodyControls = {IDC_TEXT1, IDC_TEXT2};

// The colour value of the banner brush (red, green and blue 255).
inline constexpr std::uint32_t kBannerColour = 0xFFFFFF;

// The fonts of the page made from dialog template templateId: every page of
// the wizard has them; none for any other template.
std::optional<TextPageFonts> TextPageFontsFor(unsigned templateId);

// Control controlId of the page made from templateId is drawn on white.
bool HasWhiteBanner(unsigned templateId, int controlId);

// Enter and Escape inside the page end it as the framework does; the start
// page and the file selection page ignore both.
bool PageEndsOnEnterAndEscape(unsigned templateId);
