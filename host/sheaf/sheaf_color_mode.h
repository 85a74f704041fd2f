// Colour modes for the sheet and the markup, with the codes the print
// settings records carry in their sheet colour and markup colour fields.
#pragma once

#include <cstdint>

#include "sheaf/sheaf_document.h"

enum class SheafColorMode : std::int32_t {
    kColor = 0,
    kBlackAndWhite = 1,
    kGrayscale = 2,
};

// A record's code as a mode. Codes come from outside (host records, the
// shared record, job files): an unknown code prints in colour.
SheafColorMode SheafColorModeFromCode(std::int32_t code);

// The colour a line or text is drawn in under a mode. Grayscale keeps the
// luminance; black and white draws everything black except pure white, so
// white items stay invisible on white paper as they are in colour.
SheafColor SheafApplyColorMode(SheafColor color, SheafColorMode mode);

// The colour a filled area is drawn in. As for lines, except that in black
// and white a fill is black only when it is dark (luminance below half):
// light fills become white, so they do not bury the lines on them.
SheafColor SheafApplyColorModeToFill(SheafColor color, SheafColorMode mode);
