// The paper of a PDF page: a size in tenths of a millimetre, as the print
// settings records carry it, and an orientation.
#pragma once

#include <cstdint>

#include "sheaf/sheaf_document.h"
#include "sheaf/sheaf_page_transform.h"

struct SheafPdfPaper {
    std::int32_t width = 2100;  // tenths of a millimetre, portrait (width <= height)
    std::int32_t height = 2970;
    std::int32_t orientation = kSheafOrientationPortrait;
    friend bool operator==(const SheafPdfPaper&, const SheafPdfPaper&) = default;
};

// The page size in points as the page shows it: landscape turns the paper.
// Sides are taken portrait-wise whichever order they come in, and a side is
// kept within what PDF pages may measure (3 to 14,400 points).
struct SheafPdfPageSize {
    double width = 0;
    double height = 0;
};
SheafPdfPageSize SheafPdfPageSizeOf(const SheafPdfPaper& paper);

// A paper for a sheet alone, as the writer's tests and fuzzing put sheets on
// paper: a sheet whose paper has known units gets a paper of its own size in
// the sheet's orientation (the rule of "use the document's own paper size");
// any other sheet gets `fallback` in the orientation that suits the sheet.
SheafPdfPaper SheafPdfPaperForSheet(const SheafSheet& sheet, const SheafPdfPaper& fallback);
