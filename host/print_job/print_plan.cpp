#include "print_job/print_plan.h"

#include <algorithm>
#include <cmath>

#include "sheaf/sheaf_page_transform.h"

std::vector<std::size_t> PrintSequence(const std::vector<std::size_t>& selected,
                                       std::int32_t copies, bool collate, bool reverseOrder) {
    std::vector<std::size_t> order;
    order.reserve(selected.size());
    for (std::size_t sheet : selected) {
        if (sheet >= 1) order.push_back(sheet - 1);
    }
    if (reverseOrder) std::reverse(order.begin(), order.end());
    if (copies < 1) copies = 1;
    std::vector<std::size_t> sequence;
    sequence.reserve(order.size() * static_cast<std::size_t>(copies));
    if (collate) {
        for (std::int32_t c = 0; c < copies; ++c)
            sequence.insert(sequence.end(), order.begin(), order.end());
    } else {
        for (std::size_t sheet : order)
            sequence.insert(sequence.end(), static_cast<std::size_t>(copies), sheet);
    }
    return sequence;
}

namespace {

// Tenths of a millimetre, kept within what the records can carry.
std::int32_t Tenths(double millimetres) {
    const double tenths = std::round(millimetres * 10.0);
    return static_cast<std::int32_t>(std::clamp(tenths, 1.0, 32767.0));
}

}  // namespace

PageSetup PageSetupFor(const SheafSheet& sheet, const CommonPrintProperties& settings) {
    PageSetup setup;
    const SheafSheetExtent extent = SheafExtentOf(sheet);
    const double millimetresPerUnit =
        sheet.paper ? SheafMillimetresPerUnit(sheet.paper->unitsCode) : 0.0;
    if (settings.useSheafPaperSize && millimetresPerUnit > 0) {
        const std::int32_t w = Tenths(sheet.paper->firstExtent * millimetresPerUnit);
        const std::int32_t h = Tenths(sheet.paper->secondExtent * millimetresPerUnit);
        setup.paperWidth = std::min(w, h);
        setup.paperHeight = std::max(w, h);
        setup.orientation = w > h ? kSheafOrientationLandscape : kSheafOrientationPortrait;
        return setup;
    }
    if (settings.paperSize > 0) setup.paperId = settings.paperSize;
    const wchar_t* name = settings.useHPIP && settings.hpipPaperName != nullptr
                              ? settings.hpipPaperName
                              : settings.paperName;
    if (name != nullptr) setup.paperName = name;
    if (settings.paperSizeWidth > 0 && settings.paperSizeHeight > 0) {
        setup.paperWidth = std::min(settings.paperSizeWidth, settings.paperSizeHeight);
        setup.paperHeight = std::max(settings.paperSizeWidth, settings.paperSizeHeight);
    }
    if (settings.orientation == kSheafOrientationPortrait ||
        settings.orientation == kSheafOrientationLandscape) {
        setup.orientation = settings.orientation;
    } else {
        setup.orientation = SheafOrientationFor(extent);
    }
    return setup;
}
