// What the viewer control reports of an open document's sections, as the
// selection page reads it: the collection's count, the extra count, and each
// section that could be read with its paper, if it has one.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct ViewerPaper {
    double firstExtent = 0;
    double secondExtent = 0;
    std::int32_t unitsCode = -1;
};

struct ViewerSection {
    std::int32_t index = 0;            // from 1
    std::optional<ViewerPaper> paper;  // none: the section has no paper object
};

struct ViewerSections {
    // False when the control could not be asked, or claimed more sections
    // than any document may have: the document then counts as unreadable.
    bool read = false;
    std::int32_t count = 0;               // the collection's count
    std::int32_t extraCount = 0;          // the main interface's extra count
    std::vector<ViewerSection> sections;  // in index order, only those read

    // The document's sheet count: count plus extra count; 0 when not read.
    std::int32_t SheetCount() const;
};

// The most sections the bridge asks the control for, whatever it claims.
inline constexpr std::int64_t kMaxViewerSections = 65536;

// How many Item calls the claimed count and extra count ask for: their sum,
// or nullopt when it is beyond kMaxViewerSections (a negative sum asks for
// none).
std::optional<std::int32_t> SectionsToRead(std::int32_t count, std::int32_t extraCount);

// A paper as the control gave it, or none when its extents are not finite
// numbers (nothing from the control is trusted to be one).
std::optional<ViewerPaper> CheckedPaper(double firstExtent, double secondExtent,
                                        std::int32_t unitsCode);
