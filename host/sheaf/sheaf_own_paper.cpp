/*
 * Converts a sheet's paper to whole tenths of a millimetre, orders the sides as portrait and keeps
 * the turn apart as an orientation code.
 */
#include "sheaf/sheaf_own_paper.h"

#include <algorithm>
#include <cmath>

#include "sheaf/sheaf_page_transform.h"

namespace {

std::int32_t Tenths(double millimetres) {
    const double tenths = std::round(millimetres * 10.0);
    if (!std::isfinite(tenths)) return 1;
    return static_cast<std::int32_t>(std::clamp(tenths, 1.0, 32767.0));
}

}  // namespace

std::optional<SheafOwnPaper> SheafOwnPaperOf(const SheafSheet& sheet) {
    const double millimetresPerUnit =
        sheet.paper ? SheafMillimetresPerUnit(sheet.paper->unitsCode) : 0.0;
    if (!(millimetresPerUnit > 0)) return std::nullopt;
    const std::int32_t w = Tenths(sheet.paper->firstExtent * millimetresPerUnit);
    const std::int32_t h = Tenths(sheet.paper->secondExtent * millimetresPerUnit);
    // Paper of 297 by 210 millimetres gives 2100 by 2970, landscape; a square sheet counts as
    // portrait.
    return SheafOwnPaper{std::min(w, h), std::max(w, h),
                         w > h ? kSheafOrientationLandscape : kSheafOrientationPortrait};
}
