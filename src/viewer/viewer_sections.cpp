/*
 * Keeps the numbers reported by the viewer control within bounds before others count or loop with
 * them.
 */
#include "viewer/viewer_sections.h"

#include <cmath>

std::int32_t ViewerSections::SheetCount() const {
    if (!read) return 0;
    const std::int64_t sum = static_cast<std::int64_t>(count) + extraCount;
    // Added in 64 bits so two large counts cannot overflow; a sum of 65536 passes, 65537 gives 0.
    return sum > 0 && sum <= kMaxViewerSections ? static_cast<std::int32_t>(sum) : 0;
}

std::optional<std::int32_t> SectionsToRead(std::int32_t count, std::int32_t extraCount) {
    const std::int64_t sum = static_cast<std::int64_t>(count) + extraCount;
    // 65530 and 7 make 65537 and give none, while 3 and -5 give 0.
    if (sum > kMaxViewerSections) return std::nullopt;
    return sum < 0 ? 0 : static_cast<std::int32_t>(sum);
}

std::optional<ViewerPaper> CheckedPaper(double firstExtent, double secondExtent,
                                        std::int32_t unitsCode) {
    if (!std::isfinite(firstExtent) || !std::isfinite(secondExtent)) return std::nullopt;
    return ViewerPaper{firstExtent, secondExtent, unitsCode};
}
