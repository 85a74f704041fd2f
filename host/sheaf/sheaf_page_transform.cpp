/*
 * Works out the size a sheet is drawn at and the scale and offset that place it on a page. The
 * transform first brings its inputs into finite ranges, then chooses between fitting and true
 * scale, and last derives the offset from the scaled size and the alignment. The offset has to
 * come last, because fitting can replace the alignment.
 */
#include "sheaf/sheaf_page_transform.h"

#include <algorithm>
#include <cmath>

#include "sheaf/sheaf_limits.h"

namespace {

// Page areas come from devices and records: sizes beyond this many device
// units (or device units per millimetre) are taken as this many, so every
// product of the transform stays finite.
constexpr double kMaxDeviceValue = 1.0e9;

double Finite(double v, double fallback) {
    return std::isfinite(v) ? std::clamp(v, -kMaxDeviceValue, kMaxDeviceValue) : fallback;
}
double NonNegative(double v) {
    return std::isfinite(v) && v > 0 ? std::min(v, kMaxDeviceValue) : 0;
}
// A sheet side the transform works with: a sheet without paper may have a
// content box smaller than the smallest paper.
double SheetSide(double v) {
    // Zero, negative and non-finite sides become 1, so the fit below never divides by zero.
    return std::isfinite(v) && v > 0 ? std::clamp(v, kSheafMinExtent, 1.0e12) : 1;
}

// The box is anchored at the origin and only grows, so negative coordinates do not enlarge it.
void Grow(double& width, double& height, SheafPoint p, double dx = 0, double dy = 0) {
    width = std::max(width, p.x + dx);
    height = std::max(height, p.y + dy);
}

}  // namespace

SheafSheetExtent SheafExtentOf(const SheafSheet& sheet) {
    if (sheet.paper)
        return {sheet.paper->firstExtent, sheet.paper->secondExtent, sheet.paper->unitsCode};
    double width = 0;
    double height = 0;
    auto growShape = [&](const SheafShape& shape) {
        if (const auto* l = std::get_if<SheafLine>(&shape)) {
            Grow(width, height, l->from);
            Grow(width, height, l->to);
        } else if (const auto* p = std::get_if<SheafPolyline>(&shape)) {
            for (SheafPoint q : p->points) Grow(width, height, q);
        } else if (const auto* r = std::get_if<SheafRectangle>(&shape)) {
            Grow(width, height, r->corner);
            Grow(width, height, r->oppositeCorner);
        } else if (const auto* a = std::get_if<SheafArc>(&shape)) {
            // The box takes in the full circle to the right and above, even when the arc sweeps
            // only part of it.
            Grow(width, height, a->centre, a->radius, a->radius);
        } else if (const auto* f = std::get_if<SheafFilledArea>(&shape)) {
            for (SheafPoint q : f->outline) Grow(width, height, q);
        } else if (const auto* t = std::get_if<SheafText>(&shape)) {
            // A rough width: the renderer's fonts run at about 0.6 of the height.
            Grow(width, height, t->origin, 0.6 * t->height * static_cast<double>(t->text.size()),
                 t->height);
        }
    };
    for (const SheafItem& item : sheet.content) growShape(item.shape);
    for (const SheafShape& shape : sheet.markup.shapes) growShape(shape);
    // The units code keeps its default of no units, so a sheet without paper is fitted whatever
    // scale is asked for.
    SheafSheetExtent extent;
    extent.width = SheetSide(width);
    extent.height = SheetSide(height);
    return extent;
}

double SheafMillimetresPerUnit(std::int32_t unitsCode) {
    switch (unitsCode) {
        case kSheafUnitsInches:
            return 25.4;
        case kSheafUnitsMillimetres:
            return 1.0;
        case kSheafUnitsCentimetres:
            return 10.0;
        default:
            return 0;
    }
}

SheafOrientation SheafOrientationFor(const SheafSheetExtent& sheet) {
    return sheet.width > sheet.height ? kSheafOrientationLandscape : kSheafOrientationPortrait;
}

SheafPageTransform SheafComputePageTransform(const SheafSheetExtent& sheet,
                                             const SheafPageArea& page,
                                             const SheafPlacement& placement) {
    const double w = SheetSide(sheet.width);
    const double h = SheetSide(sheet.height);
    const double paperW = NonNegative(page.paperWidth);
    const double paperH = NonNegative(page.paperHeight);
    const double areaW = NonNegative(page.drawableWidth);
    const double areaH = NonNegative(page.drawableHeight);
    const double offsetX = Finite(page.drawableLeft, 0);
    const double offsetY = Finite(page.drawableTop, 0);
    const double perMmX = NonNegative(page.unitsPerMillimetreX);
    const double perMmY = NonNegative(page.unitsPerMillimetreY);
    // Devices whose units are not square keep the sheet's true shape.
    const double aspect = perMmX > 0 && perMmY > 0 ? perMmY / perMmX : 1;

    std::int32_t alignment = placement.alignment;
    const bool knownAlignment =
        alignment >= kSheafAlignCentreOnPaper && alignment <= kSheafAlignLowerRight;
    if (!knownAlignment) alignment = kSheafAlignCentreOnPaper;
    const double mmPerUnit = SheafMillimetresPerUnit(sheet.unitsCode);
    // True scale needs the sheet's units and the device resolution on both axes; if one is
    // lacking, the sheet is fitted.
    const bool fit = placement.fitToPaper || !knownAlignment || placement.scalePercent <= 0 ||
                     mmPerUnit <= 0 || perMmX <= 0 || perMmY <= 0;

    // The paper's centre in device coordinates.
    const double centreX = paperW / 2 - offsetX;
    const double centreY = paperH / 2 - offsetY;

    SheafPageTransform t;
    t.sheetHeight = h;
    if (fit) {
        // For example, paper 210 wide with a drawable area 180 wide starting at 10 has its centre
        // at 95. The nearer edge is 85 away, so a sheet centred on the paper gets a box of 170,
        // not 180.
        double boxW = areaW;
        double boxH = areaH;
        if (alignment == kSheafAlignCentreOnPaper) {
            // Centred on the paper, the sheet may reach only as far as the
            // nearer edge of the drawable area on each axis.
            boxW = 2 * std::min(centreX, areaW - centreX);
            boxH = 2 * std::min(centreY, areaH - centreY);
            // When the paper's centre lies on or outside an edge of the drawable area, no centred
            // box exists. The changed alignment is the one the switch below acts on.
            if (!(boxW > 0) || !(boxH > 0)) {
                boxW = areaW;
                boxH = areaH;
                alignment = kSheafAlignCentreInMargins;
            }
        }
        // Multiplying h by aspect expresses the height in the x scale, so one factor serves both
        // axes. With 8 device units per millimetre across and 4 down, aspect is 0.5 and scaleY is
        // half of scaleX. An empty drawable area gives a scale of 0.
        const double s = std::max(0.0, std::min(boxW / w, boxH / (h * aspect)));
        t.scaleX = s;
        t.scaleY = s * aspect;
    } else {
        // At 50 percent a sheet in inches gets 0.5 * 25.4 = 12.7 millimetres per unit; at 10
        // device units per millimetre that is a scale of 127.
        const double factor = static_cast<double>(placement.scalePercent) / 100.0 * mmPerUnit;
        t.scaleX = perMmX * factor;
        t.scaleY = perMmY * factor;
    }

    const double sheetW = w * t.scaleX;
    const double sheetH = h * t.scaleY;
    // At true scale the sheet can be larger than the page; left or top then turns negative and the
    // sheet overhangs the area.
    switch (alignment) {
        case kSheafAlignCentreOnPaper:
            t.left = centreX - sheetW / 2;
            t.top = centreY - sheetH / 2;
            break;
        case kSheafAlignCentreInMargins:
            t.left = (areaW - sheetW) / 2;
            t.top = (areaH - sheetH) / 2;
            break;
        // Left and top keep their default of 0, the corner of the drawable area.
        case kSheafAlignUpperLeft:
            break;
        case kSheafAlignUpperRight:
            t.left = areaW - sheetW;
            break;
        case kSheafAlignLowerLeft:
            t.top = areaH - sheetH;
            break;
        case kSheafAlignLowerRight:
            t.left = areaW - sheetW;
            t.top = areaH - sheetH;
            break;
    }
    return t;
}
