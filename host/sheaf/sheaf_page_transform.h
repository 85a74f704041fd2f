// Where a sheet lands on a page: the mapping from sheet units (origin lower
// left, y up) to device units (origin top left of the drawable area, y
// down), for fit to paper or a scale, and the alignments of the print
// settings records.
#pragma once

#include <cstdint>

#include "sheaf/sheaf_canvas.h"
#include "sheaf/sheaf_document.h"

// The size a sheet is drawn at: its paper's extents, or for a sheet without
// paper the box around its content from the origin (1 x 1 when empty, and
// no side smaller than the smallest paper extent).
struct SheafSheetExtent {
    double width = 1;
    double height = 1;
    std::int32_t unitsCode = kSheafUnitsNone;
};
SheafSheetExtent SheafExtentOf(const SheafSheet& sheet);

// The page in device units. Device coordinates are relative to the drawable
// area's top left (for a printer: the printable area, as a printer device
// context addresses it; for a window or preview: the paper itself, with a
// zero offset and the paper's size as drawable size).
struct SheafPageArea {
    double paperWidth = 0;
    double paperHeight = 0;
    double drawableLeft = 0;  // offset of the drawable area on the paper
    double drawableTop = 0;
    double drawableWidth = 0;
    double drawableHeight = 0;
    double unitsPerMillimetreX = 0;  // device resolution, for printing to scale
    double unitsPerMillimetreY = 0;
};

// Alignment codes of the print settings records.
enum SheafAlignment : std::int32_t {
    kSheafAlignCentreOnPaper = 0,
    kSheafAlignCentreInMargins = 1,
    kSheafAlignUpperLeft = 2,
    kSheafAlignUpperRight = 3,
    kSheafAlignLowerLeft = 4,
    kSheafAlignLowerRight = 5,
};

struct SheafPlacement {
    bool fitToPaper = true;
    std::int32_t scalePercent = 100;  // used when not fitting; 100 is true size
    std::int32_t alignment = kSheafAlignCentreOnPaper;
};

struct SheafPageTransform {
    double scaleX = 1;  // device units per sheet unit
    double scaleY = 1;
    double left = 0;  // device position of the sheet's upper left corner
    double top = 0;
    double sheetHeight = 1;
    SheafDevicePoint Map(SheafPoint p) const {
        return {left + p.x * scaleX, top + (sheetHeight - p.y) * scaleY};
    }
};

// Fitting scales the sheet to the largest size that keeps it inside the
// drawable area at the chosen alignment (centred on the paper, it stays
// centred on the paper). A scale draws the sheet at that percentage of its
// true size when its units are known; a sheet without units, a scale of 0
// or less, or an unknown alignment code fall back to fitting and centring
// on the paper. Values from outside never give a non-finite transform.
SheafPageTransform SheafComputePageTransform(const SheafSheetExtent& sheet,
                                             const SheafPageArea& page,
                                             const SheafPlacement& placement);

// Millimetres per sheet unit for a units code; 0 for none or unknown.
double SheafMillimetresPerUnit(std::int32_t unitsCode);

// Orientation codes of the print settings records.
enum SheafOrientation : std::int32_t {
    kSheafOrientationNotSet = 0,
    kSheafOrientationPortrait = 1,
    kSheafOrientationLandscape = 2,
};
// The orientation that suits a sheet: landscape when it is wider than tall.
SheafOrientation SheafOrientationFor(const SheafSheetExtent& sheet);
