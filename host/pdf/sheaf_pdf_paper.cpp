#include "pdf/sheaf_pdf_paper.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPointsPerTenth = 72.0 / 254.0;
constexpr double kMinSide = 3;
constexpr double kMaxSide = 14400;

// Tenths of a millimetre, kept within what the records can carry.
std::int32_t Tenths(double millimetres) {
    const double tenths = std::round(millimetres * 10.0);
    if (!std::isfinite(tenths)) return 1;
    return static_cast<std::int32_t>(std::clamp(tenths, 1.0, 32767.0));
}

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
    const double millimetresPerUnit =
        sheet.paper ? SheafMillimetresPerUnit(sheet.paper->unitsCode) : 0.0;
    if (millimetresPerUnit > 0) {
        const std::int32_t w = Tenths(sheet.paper->firstExtent * millimetresPerUnit);
        const std::int32_t h = Tenths(sheet.paper->secondExtent * millimetresPerUnit);
        return {std::min(w, h), std::max(w, h),
                w > h ? kSheafOrientationLandscape : kSheafOrientationPortrait};
    }
    SheafPdfPaper paper = fallback;
    paper.orientation = SheafOrientationFor(SheafExtentOf(sheet));
    return paper;
}
