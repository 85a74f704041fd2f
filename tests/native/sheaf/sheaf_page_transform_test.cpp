// Placing a sheet on a page: fit to paper or a scale, the six alignments,
// and page areas from outside that must never give a non-finite transform.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sheaf/sheaf_page_transform.h"

namespace {

// A4 portrait at 10 device units per millimetre, with margins of 50 left,
// 30 right, 40 top and 60 bottom.
SheafPageArea A4WithMargins() { return {2100, 2970, 50, 40, 2100 - 80, 2970 - 100, 10, 10}; }

// Edges in device units, measured from the upper left of the drawable area with y growing
// downwards.
struct Box {
    double left, top, right, bottom;
};
Box Placed(const SheafPageTransform& t, const SheafSheetExtent& e) {
    // Sheet y grows upwards, so the sheet's upper left corner is (0, height) and its lower right
    // is (width, 0). Mapping (0, 0) and (width, height) instead would swap top and bottom.
    const SheafDevicePoint a = t.Map({0, e.height});
    const SheafDevicePoint b = t.Map({e.width, 0});
    return {a.x, a.y, b.x, b.y};
}

// The loop runs through all six alignment codes, because the space available for a fit depends on
// the alignment and not just on the page.
TEST(SheafPageTransform, FitKeepsTheSheetInsideAtEveryAlignment) {
    const SheafPageArea page = A4WithMargins();
    const SheafSheetExtent landscape{420, 297, kSheafUnitsMillimetres};
    for (std::int32_t alignment = 0; alignment <= 5; ++alignment) {
        const SheafPageTransform t =
            SheafComputePageTransform(landscape, page, {true, 100, alignment});
        const Box b = Placed(t, landscape);
        EXPECT_EQ(t.scaleX, t.scaleY) << alignment;
        // The tiny slack in these bounds absorbs floating-point rounding; an exact comparison
        // could fail for a sheet that touches the edge.
        EXPECT_GE(b.left, -1e-9) << alignment;
        EXPECT_GE(b.top, -1e-9) << alignment;
        EXPECT_LE(b.right, page.drawableWidth + 1e-9) << alignment;
        EXPECT_LE(b.bottom, page.drawableHeight + 1e-9) << alignment;
        // Width decides for a landscape sheet on portrait paper.
        const double expectedWidth = alignment == 0 ? 2 * (1050 - 50) : page.drawableWidth;
        // Alignment 0 centres on the paper, whose middle lies 1050 - 50 = 1000 units from the left
        // of the drawable area and 2020 - 1000 = 1020 from its right. The nearer edge limits the
        // width to 2 * 1000 = 2000; the other alignments can use all 2020.
        EXPECT_NEAR(b.right - b.left, expectedWidth, 1e-9) << alignment;
    }
}

TEST(SheafPageTransform, AlignmentsPlaceTheSheet) {
    const SheafPageArea page = A4WithMargins();
    const SheafSheetExtent small{100, 50, kSheafUnitsMillimetres};
    // At true size the sheet is 1000 x 500 device units.
    const struct {
        std::int32_t alignment;
        // Positions are relative to the drawable area, so centring on the paper subtracts the
        // margin: 1050 - 50 - 500 = 500 from the left, against 510 when centred in the margins.
        // The margins are unequal so that the two cases differ.
        double left, top;
    } cases[] = {
        {kSheafAlignCentreOnPaper, 1050 - 50 - 500, 1485 - 40 - 250},
        {kSheafAlignCentreInMargins, (2020 - 1000) / 2.0, (2870 - 500) / 2.0},
        {kSheafAlignUpperLeft, 0, 0},
        {kSheafAlignUpperRight, 2020 - 1000, 0},
        {kSheafAlignLowerLeft, 0, 2870 - 500},
        {kSheafAlignLowerRight, 2020 - 1000, 2870 - 500},
    };
    for (const auto& c : cases) {
        const SheafPageTransform t =
            SheafComputePageTransform(small, page, {false, 100, c.alignment});
        const Box b = Placed(t, small);
        EXPECT_NEAR(b.left, c.left, 1e-9) << c.alignment;
        // Top is the smaller y, so the lower alignments expect 2870 - 500 = 2370 here and the
        // upper ones 0.
        EXPECT_NEAR(b.top, c.top, 1e-9) << c.alignment;
        EXPECT_NEAR(b.right - b.left, 1000, 1e-9) << c.alignment;
        EXPECT_NEAR(b.bottom - b.top, 500, 1e-9) << c.alignment;
    }
}

TEST(SheafPageTransform, ScaleUsesTheUnitsAndTheDeviceResolution) {
    SheafPageArea page = A4WithMargins();
    page.unitsPerMillimetreY = 20;  // a device with oblong units
    const struct {
        std::int32_t units;
        std::int32_t percent;
        // Device units across one sheet unit: resolution times millimetres per unit times percent.
        // Inches at 200 percent give 10 * 25.4 * 2 = 508.
        double perUnitX;
    } cases[] = {
        {kSheafUnitsMillimetres, 100, 10},
        {kSheafUnitsMillimetres, 50, 5},
        {kSheafUnitsCentimetres, 100, 100},
        {kSheafUnitsInches, 200, 508},
    };
    for (const auto& c : cases) {
        // The alignment passed here moves the sheet but has no part in the scales that are
        // checked.
        const SheafPageTransform t =
            SheafComputePageTransform({1, 1, c.units}, page, {false, c.percent, 2});
        EXPECT_NEAR(t.scaleX, c.perUnitX, 1e-9) << c.units << " " << c.percent;
        EXPECT_NEAR(t.scaleY, 2 * c.perUnitX, 1e-9) << c.units << " " << c.percent;
    }
    // Fitting keeps the true shape on such a device too.
    const SheafPageTransform fit =
        SheafComputePageTransform({100, 100, kSheafUnitsMillimetres}, page, {true, 100, 1});
    // Equal scales would print the square sheet half as tall as it is wide, since a millimetre has
    // 20 units down and 10 across.
    EXPECT_NEAR(fit.scaleY, 2 * fit.scaleX, 1e-9);
}

TEST(SheafPageTransform, UnusableScaleSettingsFallBackToFitting) {
    const SheafPageArea page = A4WithMargins();
    const SheafSheetExtent mm{100, 50, kSheafUnitsMillimetres};
    // The reference for every row: fitted and centred on the paper. Its width is 2000 units for a
    // 100 unit sheet, so its scale is 20, while true size would give 10; a row that failed to fall
    // back would be noticed.
    const SheafPageTransform fitted = SheafComputePageTransform(mm, page, {true, 100, 0});
    const struct {
        // Shown on failure to tell the rows apart. The two alignment rows expect the position of
        // alignment 0 as well, so an unknown code ends up centred on the paper; with code 6 the
        // valid 100 percent scale is given up too.
        const char* name;
        SheafSheetExtent sheet;
        SheafPlacement placement;
    } cases[] = {
        {"no units", {100, 50, kSheafUnitsNone}, {false, 100, 0}},
        {"unknown units", {100, 50, 7}, {false, 100, 0}},
        {"zero scale", mm, {false, 0, 0}},
        {"negative scale", mm, {false, -100, 0}},
        {"unknown alignment", mm, {false, 100, 6}},
        {"negative alignment", mm, {true, 100, -1}},
    };
    for (const auto& c : cases) {
        const SheafPageTransform t = SheafComputePageTransform(c.sheet, page, c.placement);
        EXPECT_DOUBLE_EQ(t.scaleX, fitted.scaleX) << c.name;
        EXPECT_DOUBLE_EQ(t.left, fitted.left) << c.name;
        EXPECT_DOUBLE_EQ(t.top, fitted.top) << c.name;
    }
}

// Values are combined rather than tried alone because overflow can come from a pair: a width of
// 1e308 divided by a sheet extent of 1e-300 is infinite although both inputs are finite.
TEST(SheafPageTransform, HostilePagesGiveFiniteTransforms) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const SheafPageArea pages[] = {
        {0, 0, 0, 0, 0, 0, 0, 0},
        {nan, nan, nan, nan, nan, nan, nan, nan},
        {inf, inf, -inf, inf, inf, inf, inf, inf},
        {-100, -100, -5, -5, -100, -100, -1, -1},
        {100, 100, 500, 500, 10, 10, 1, 1},  // drawable area off the paper
        {1e308, 1e308, -1e308, 1e308, 1e308, 1e308, 1e308, 1e308},
    };
    const SheafSheetExtent sheets[] = {
        {100, 50, 1}, {nan, 0, 1}, {-1, inf, 0}, {1e-300, 1e-300, 0}, {1e300, 1e300, 2}};
    for (const SheafPageArea& page : pages)
        for (const SheafSheetExtent& sheet : sheets)
            for (std::int32_t a = -1; a <= 6; ++a)
                for (bool fit : {true, false}) {
                    const SheafPageTransform t =
                        SheafComputePageTransform(sheet, page, {fit, INT32_MAX, a});
                    // A finite scale can still overflow once multiplied by a coordinate, so a far
                    // point is mapped too, with opposite signs to strain both directions.
                    const SheafDevicePoint p = t.Map({1e7, -1e7});
                    // A scale of zero is accepted, as nothing useful can be drawn on such a page,
                    // but a negative one would mirror the sheet.
                    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) &&
                                std::isfinite(t.scaleX) && std::isfinite(t.scaleY) &&
                                t.scaleX >= 0 && t.scaleY >= 0);
                }
}

TEST(SheafPageTransform, OrientationFollowsTheLongerSide) {
    EXPECT_EQ(SheafOrientationFor({420, 297}), kSheafOrientationLandscape);
    EXPECT_EQ(SheafOrientationFor({210, 297}), kSheafOrientationPortrait);
    // Landscape needs a strictly greater width, so a square is portrait.
    EXPECT_EQ(SheafOrientationFor({100, 100}), kSheafOrientationPortrait);
    EXPECT_DOUBLE_EQ(SheafMillimetresPerUnit(kSheafUnitsInches), 25.4);
    // Zero means that the units have no known length, in which case a percent scale cannot be
    // computed and placement falls back to fitting.
    EXPECT_DOUBLE_EQ(SheafMillimetresPerUnit(kSheafUnitsNone), 0);
}

}  // namespace
