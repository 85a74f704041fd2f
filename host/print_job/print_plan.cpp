/*
 * Works out two independent parts of a document's print from plain values: the sequence of sheet
 * indexes, and the paper and orientation of a sheet. Neither function keeps state or touches a
 * printer.
 */
#include "print_job/print_plan.h"

#include <algorithm>
#include <optional>

#include "sheaf/sheaf_own_paper.h"
#include "sheaf/sheaf_page_transform.h"

std::vector<std::size_t> PrintSequence(const std::vector<std::size_t>& selected,
                                       std::int32_t copies, bool collate, bool reverseOrder) {
    std::vector<std::size_t> order;
    order.reserve(selected.size());
    for (std::size_t sheet : selected) {
        // Sheet 0 has no 0-based index and is dropped; subtracting 1 would wrap to a huge number.
        if (sheet >= 1) order.push_back(sheet - 1);
    }
    // Reversing comes before the copies are made, so sheets 1 2 3 with two collated copies give
    // indexes 2 1 0 2 1 0, and uncollated 2 2 1 1 0 0.
    if (reverseOrder) std::reverse(order.begin(), order.end());
    // Zero or negative copies count as one, which also keeps the cast below from giving a huge
    // size.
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

PageSetup PageSetupFor(const SheafSheet& sheet, const CommonPrintProperties& settings) {
    PageSetup setup;
    const SheafSheetExtent extent = SheafExtentOf(sheet);
    if (settings.useSheafPaperSize) {
        // A sheet without a paper of its own falls through to the entry's settings.
        if (const std::optional<SheafOwnPaper> own = SheafOwnPaperOf(sheet)) {
            setup.paperWidth = own->width;
            setup.paperHeight = own->height;
            setup.orientation = own->orientation;
            return setup;
        }
    }
    // Identifier, name and size are all passed on when set, so the receiver can fall back from one
    // to the next.
    if (settings.paperSize > 0) setup.paperId = settings.paperSize;
    const wchar_t* name = settings.useHPIP && settings.hpipPaperName != nullptr
                              ? settings.hpipPaperName
                              : settings.paperName;
    if (name != nullptr) setup.paperName = name;
    if (settings.paperSizeWidth > 0 && settings.paperSizeHeight > 0) {
        // Sides are stored portrait whichever way they were given: 4318 x 2794 becomes 2794 x
        // 4318.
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
