/*
 * Converts paper sizes from tenths of a millimetre to PDF points, and chooses a sheet's paper: its
 * own if it has one, otherwise the fallback's size in an orientation taken from the sheet's
 * extent.
 */
#include "pdf/sheaf_pdf_paper.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "sheaf/sheaf_own_paper.h"

namespace {

constexpr double kPointsPerTenth = 72.0 / 254.0;
constexpr double kMinSide = 3;
constexpr double kMaxSide = 14400;

// 2100 tenths become 2100 * 72 / 254 = 595.28 points; zero or a negative size becomes 3.
double Side(std::int32_t tenths) {
    return std::clamp(static_cast<double>(tenths) * kPointsPerTenth, kMinSide, kMaxSide);
}

}  // namespace

SheafPdfPageSize SheafPdfPageSizeOf(const SheafPdfPaper& paper) {
    const double a = Side(paper.width);
    const double b = Side(paper.height);
    const double shortSide = std::min(a, b);
    const double longSide = std::max(a, b);
    if (paper.orientation == kSheafOrientationLandscape) return {longSide, shortSide};
    return {shortSide, longSide};
}

SheafPdfPaper SheafPdfPaperForSheet(const SheafSheet& sheet, const SheafPdfPaper& fallback) {
    if (const std::optional<SheafOwnPaper> own = SheafOwnPaperOf(sheet))
        return {own->width, own->height, own->orientation};
    SheafPdfPaper paper = fallback;
    paper.orientation = SheafOrientationFor(SheafExtentOf(sheet));
    return paper;
}
