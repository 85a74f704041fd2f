// The renderer through the recording canvas: what is drawn, where, and in
// which colour under each sheet and markup colour mode.
#include <gtest/gtest.h>

#include <cmath>

#include "sheaf/sheaf_recording_canvas.h"
#include "sheaf/sheaf_renderer.h"

namespace {

using Kind = CSheafRecordingCanvas::Kind;

// These colours are picked to tell the modes apart: a dark fill, a light fill, pure white, and a
// markup colour used by no sheet item.
constexpr SheafColor kOrange{255, 128, 0};
constexpr SheafColor kBlue{0, 0, 255};
constexpr SheafColor kWhite{255, 255, 255};
constexpr SheafColor kGreen{0, 160, 0};
constexpr SheafColor kSand{235, 210, 140};

// The order of the items matters, since the tests look at the recorded calls by index: paper 0,
// sheet items 1 to 4, markup 5 and 6.
SheafSheet ColouredSheet() {
    SheafSheet sheet;
    // The height of 50 has to match the one passed to Double, or the flipped y values in the tests
    // no longer hold.
    sheet.paper = SheafPaper{100, 50, kSheafUnitsMillimetres};
    SheafAddItem(sheet, SheafLine{{0, 0}, {10, 10}}, kOrange, 0.5);
    SheafAddItem(sheet, SheafFilledArea{{{0, 0}, {1, 0}, {1, 1}}}, kBlue);
    SheafAddItem(sheet, SheafText{{5, 5}, 2, "note"}, kWhite);
    SheafAddItem(sheet, SheafFilledArea{{{0, 0}, {1, 0}, {1, 1}}}, kSand);
    // Markup shapes are added without a colour or pen of their own; both come from the layer.
    sheet.markup.color = kGreen;
    sheet.markup.penWidth = 0.25;
    SheafAddMarkup(sheet, SheafLine{{1, 1}, {2, 2}});
    SheafAddMarkup(sheet, SheafText{{3, 3}, 1, "fix"});
    return sheet;
}

// Two device units per sheet unit, no offset.
SheafPageTransform Double(double sheetHeight) {
    SheafPageTransform t;
    // With the flip, a sheet y of 10 on a sheet 50 high lands at (50 - 10) * 2 = 80.
    t.scaleX = t.scaleY = 2;
    t.sheetHeight = sheetHeight;
    return t;
}

// One entry per recorded call in drawing order, so comparing the lists also checks how many calls
// were made and in which order.
std::vector<SheafColor> Colours(const CSheafRecordingCanvas& c) {
    std::vector<SheafColor> out;
    for (const auto& call : c.calls) out.push_back(call.color);
    return out;
}

TEST(SheafRenderer, ColourModesChangeSheetAndMarkupApart) {
    // The greys agree with the usual luma weights 0.299, 0.587 and 0.114, rounded to the nearest
    // whole number. Orange gives 76.2 + 75.1 = 151.4, so 151; the green gives 93.9, so 94, which
    // cutting off the fraction would make 93.
    const SheafColor orangeGrey{151, 151, 151};
    const SheafColor blueGrey{29, 29, 29};
    const SheafColor greenGrey{94, 94, 94};
    const SheafColor sandGrey{209, 209, 209};
    const SheafColor black{0, 0, 0};
    // In black and white the dark blue fill goes black and the light sand
    // fill white; lines and text go black unless white.
    const struct {
        // The modes are independent: changing one must leave the colours of the other part as they
        // were.
        SheafColorMode sheet, markup;
        std::vector<SheafColor> expected;  // paper, 4 content items, 2 markup shapes
    } cases[] = {
        {SheafColorMode::kColor,
         SheafColorMode::kColor,
         {kWhite, kOrange, kBlue, kWhite, kSand, kGreen, kGreen}},
        {SheafColorMode::kGrayscale,
         SheafColorMode::kColor,
         {kWhite, orangeGrey, blueGrey, kWhite, sandGrey, kGreen, kGreen}},
        {SheafColorMode::kBlackAndWhite,
         SheafColorMode::kColor,
         {kWhite, black, black, kWhite, kWhite, kGreen, kGreen}},
        {SheafColorMode::kColor,
         SheafColorMode::kGrayscale,
         {kWhite, kOrange, kBlue, kWhite, kSand, greenGrey, greenGrey}},
        {SheafColorMode::kColor,
         SheafColorMode::kBlackAndWhite,
         {kWhite, kOrange, kBlue, kWhite, kSand, black, black}},
        {SheafColorMode::kBlackAndWhite,
         SheafColorMode::kGrayscale,
         {kWhite, black, black, kWhite, kWhite, greenGrey, greenGrey}},
    };
    for (const auto& c : cases) {
        CSheafRecordingCanvas canvas;
        SheafRenderOptions options;
        options.sheetMode = c.sheet;
        options.markupMode = c.markup;
        // The paper is expected to be white under every mode, so the first entry is the same in
        // all rows.
        SheafRenderSheet(ColouredSheet(), Double(50), options, canvas);
        EXPECT_EQ(Colours(canvas), c.expected)
            << static_cast<int>(c.sheet) << "/" << static_cast<int>(c.markup);
    }
}

TEST(SheafRenderer, ColourModeCodesAreThoseOfTheRecords) {
    // The codes are stored in records, so their numbers must stay fixed. Note that 1 is black and
    // white and 2 is grayscale.
    EXPECT_EQ(SheafColorModeFromCode(0), SheafColorMode::kColor);
    EXPECT_EQ(SheafColorModeFromCode(1), SheafColorMode::kBlackAndWhite);
    EXPECT_EQ(SheafColorModeFromCode(2), SheafColorMode::kGrayscale);
    for (std::int32_t unknown : {-1, 3, 1000, INT32_MIN})
        EXPECT_EQ(SheafColorModeFromCode(unknown), SheafColorMode::kColor) << unknown;
    // Grey stays grey in grayscale; only pure white escapes black and white.
    EXPECT_EQ(SheafApplyColorMode({77, 77, 77}, SheafColorMode::kGrayscale),
              (SheafColor{77, 77, 77}));
    // Lines and text are compared with exact white, so even this nearly white colour turns black.
    // As a fill it would turn white, because fills go by luminance.
    EXPECT_EQ(SheafApplyColorMode({255, 255, 254}, SheafColorMode::kBlackAndWhite),
              (SheafColor{0, 0, 0}));
    EXPECT_EQ(SheafApplyColorMode(kWhite, SheafColorMode::kGrayscale), kWhite);
    // Fills in black and white split at half luminance, from both sides.
    EXPECT_EQ(SheafApplyColorModeToFill({127, 127, 127}, SheafColorMode::kBlackAndWhite),
              (SheafColor{0, 0, 0}));
    EXPECT_EQ(SheafApplyColorModeToFill({128, 128, 128}, SheafColorMode::kBlackAndWhite), kWhite);
    EXPECT_EQ(SheafApplyColorModeToFill(kSand, SheafColorMode::kGrayscale),
              (SheafColor{209, 209, 209}));
    EXPECT_EQ(SheafApplyColorModeToFill(kSand, SheafColorMode::kColor), kSand);
}

TEST(SheafRenderer, DrawsPaperContentThenMarkupWhereTheTransformSays) {
    CSheafRecordingCanvas canvas;
    SheafRenderSheet(ColouredSheet(), Double(50), {}, canvas);
    ASSERT_EQ(canvas.calls.size(), 7u);
    // The paper, y flipped: sheet (0,0) is the device's lower left.
    EXPECT_EQ(canvas.calls[0].kind, Kind::kFill);
    // A fill lists each corner once, without repeating the first; compare the stroked rectangle
    // further down, which has to return to its start.
    EXPECT_EQ(canvas.calls[0].points,
              (std::vector<SheafDevicePoint>{{0, 100}, {200, 100}, {200, 0}, {0, 0}}));
    EXPECT_EQ(canvas.calls[1].kind, Kind::kStroke);
    // The end (10, 10) maps to x = 10 * 2 = 20 and y = (50 - 10) * 2 = 80.
    EXPECT_EQ(canvas.calls[1].points, (std::vector<SheafDevicePoint>{{0, 100}, {20, 80}}));
    EXPECT_DOUBLE_EQ(canvas.calls[1].size, 1.0);  // pen 0.5 at two units per unit
    EXPECT_EQ(canvas.calls[2].kind, Kind::kFill);
    EXPECT_EQ(canvas.calls[3].kind, Kind::kText);
    EXPECT_EQ(canvas.calls[3].points, (std::vector<SheafDevicePoint>{{10, 90}}));
    EXPECT_DOUBLE_EQ(canvas.calls[3].size, 4.0);
    EXPECT_EQ(canvas.calls[3].text, "note");
    // The layer's 0.25 at two device units per sheet unit.
    EXPECT_DOUBLE_EQ(canvas.calls[5].size, 0.5);  // the markup layer's pen
    EXPECT_EQ(canvas.calls[6].text, "fix");

    CSheafRecordingCanvas bare;
    SheafRenderOptions options;
    options.drawPaper = false;
    options.drawMarkup = false;
    SheafRenderSheet(ColouredSheet(), Double(50), options, bare);
    // Seven calls less the paper and the two markup shapes; the orange line therefore moves up to
    // index 0.
    ASSERT_EQ(bare.calls.size(), 4u);
    EXPECT_EQ(bare.calls[0].color, kOrange);
}

TEST(SheafRenderer, RectanglesCloseAndArcsFollowTheirCircle) {
    SheafSheet sheet;
    sheet.paper = SheafPaper{100, 100, kSheafUnitsMillimetres};
    // The corners are given upper left first, so y falls from 20 to 5. On the device that is (100
    // - 20) * 2 = 160 and (100 - 5) * 2 = 190, and a fifth point repeats the first to close the
    // outline.
    SheafAddItem(sheet, SheafRectangle{{10, 20}, {30, 5}}, kBlue);
    // Centre, radius, start angle and sweep in degrees. Angles run anticlockwise from the right,
    // so a sweep of -180 from 90 goes clockwise. On the device the centre is (100, 100) and the
    // radius 20.
    SheafAddItem(sheet, SheafArc{{50, 50}, 10, 90, -180}, kBlue);
    SheafAddItem(sheet, SheafArc{{50, 50}, 10, 0, 360}, kBlue);
    SheafAddItem(sheet, SheafArc{{50, 50}, 10, 0, 0}, kBlue);  // nothing to draw
    SheafAddItem(sheet, SheafText{{1, 1}, 1, ""}, kBlue);      // nothing to draw
    CSheafRecordingCanvas canvas;
    SheafRenderOptions options;
    options.drawPaper = false;
    SheafRenderSheet(sheet, Double(100), options, canvas);
    ASSERT_EQ(canvas.calls.size(), 3u);
    EXPECT_EQ(canvas.calls[0].points, (std::vector<SheafDevicePoint>{
                                          {20, 160}, {60, 160}, {60, 190}, {20, 190}, {20, 160}}));

    // Half a circle clockwise from the top: through the right, to the bottom.
    const auto& half = canvas.calls[1].points;
    // An assertion, not an expectation, as the lines below index into the points. It also asks for
    // enough points to make the curve smooth.
    ASSERT_GE(half.size(), 12u);
    for (const SheafDevicePoint& p : half) EXPECT_NEAR(std::hypot(p.x - 100, p.y - 100), 20, 1e-9);
    EXPECT_NEAR(half.front().x, 100, 1e-9);
    EXPECT_NEAR(half.front().y, 80, 1e-9);  // top of the circle, y flipped
    // With an even number of points no point lies exactly at the middle of the arc. For 12 points
    // the chosen one is half a segment off, about 8.2 degrees, which costs about 0.2 in x; the
    // tolerance of 0.5 allows for it.
    EXPECT_NEAR(half[half.size() / 2].x, 120, 0.5);
    EXPECT_NEAR(half.back().y, 120, 1e-9);

    const auto& full = canvas.calls[2].points;
    EXPECT_NEAR(full.front().x, full.back().x, 1e-9);
    EXPECT_NEAR(full.front().y, full.back().y, 1e-9);
    // If the half circle has n segments it has n + 1 points, and a full circle with twice the
    // segments has 2n + 1. The bound works out at 2n, which leaves one point to spare.
    EXPECT_GE(full.size(), 2 * half.size() - 2);
}

TEST(SheafRenderer, ArcSegmentsAreBoundedWhateverTheScale) {
    SheafSheet sheet;
    // On the device this radius is 1e16 units, so a segment count derived from size alone would
    // exhaust memory. The next arc has a radius of 0.1 units and would get hardly any segments.
    SheafAddItem(sheet, SheafArc{{0, 0}, 1e7, 0, 360}, kBlue);
    SheafAddItem(sheet, SheafArc{{0, 0}, 1e-10, 0, 360}, kBlue);
    SheafPageTransform t;
    t.scaleX = t.scaleY = 1e9;
    CSheafRecordingCanvas canvas;
    SheafRenderOptions options;
    options.drawPaper = false;
    SheafRenderSheet(sheet, t, options, canvas);
    ASSERT_EQ(canvas.calls.size(), 2u);
    // The most segments for the huge one, the fewest for the tiny one.
    EXPECT_EQ(canvas.calls[0].points.size(), 721u);
    EXPECT_EQ(canvas.calls[1].points.size(), 25u);
}

TEST(SheafRenderer, SheetWithoutPaperIsDrawnOnTheBoxAroundItsContent) {
    SheafSheet sheet;
    SheafAddItem(sheet, SheafLine{{0, 0}, {40, 10}}, kBlue);
    SheafAddMarkup(sheet, SheafArc{{30, 20}, 5, 0, 90});
    const SheafSheetExtent e = SheafExtentOf(sheet);
    EXPECT_DOUBLE_EQ(e.width, 40);
    // The height comes from the markup: the arc rises from (35, 20) to (30, 25), while the line
    // reaches only 10. Leaving markup out of the box would cut it off.
    EXPECT_DOUBLE_EQ(e.height, 25);
    EXPECT_EQ(e.unitsCode, kSheafUnitsNone);
    const SheafSheetExtent empty = SheafExtentOf(SheafSheet{});
    // An empty sheet still gets an extent of one by one, so that no later scale has to divide by
    // zero.
    EXPECT_DOUBLE_EQ(empty.width, 1);
    EXPECT_DOUBLE_EQ(empty.height, 1);
}

}  // namespace
