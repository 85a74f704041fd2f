// The paper a sheet asks for itself: its paper's extents in tenths of a
// millimetre, when the sheet gives them in known units, and the orientation
// of the sheet. Printing and publishing with "use the document's own paper
// size" both take a sheet's paper from here.
#pragma once

#include <cstdint>
#include <optional>

#include "sheaf/sheaf_document.h"

struct SheafOwnPaper {
    std::int32_t width = 0;  // tenths of a millimetre, portrait (width <= height)
    std::int32_t height = 0;
    std::int32_t orientation = 0;  // kSheafOrientationPortrait or kSheafOrientationLandscape
    friend bool operator==(const SheafOwnPaper&, const SheafOwnPaper&) = default;
};

// Nothing for a sheet without paper or with paper in unknown units. Sides
// are kept within 1 to 32767 tenths, what the print settings records carry.
std::optional<SheafOwnPaper> SheafOwnPaperOf(const SheafSheet& sheet);
