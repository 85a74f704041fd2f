// The renderer through the GDI canvas into a memory bitmap: the pixels show
// the content's colours, the colour modes and the markup layer.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "sheaf/sheaf_renderer.h"
#include "sheaf/win32/sheaf_gdi_canvas.h"
#include "win32/sheaf/memory_bitmap.h"

namespace {

using sheaftest::kHeight;
using sheaftest::kWidth;
using sheaftest::MemoryBitmap;

// A 200 x 100 sheet drawn one unit to one pixel: an orange block on the
// left, a thick blue line across the middle, a green markup block on the
// right.
SheafSheet ColouredSheet() {
    SheafSheet sheet;
    sheet.paper = SheafPaper{200, 100, kSheafUnitsMillimetres};
    SheafAddItem(sheet, SheafFilledArea{{{10, 10}, {60, 10}, {60, 90}, {10, 90}}}, {255, 128, 0},
                 0);
    SheafAddItem(sheet, SheafLine{{70, 50}, {130, 50}}, {0, 0, 255}, 9);
    sheet.markup.color = {0, 160, 0};
    SheafAddMarkup(sheet, SheafFilledArea{{{140, 10}, {190, 10}, {190, 90}, {140, 90}}});
    return sheet;
}

void Render(MemoryBitmap& bitmap, const SheafSheet& sheet, SheafRenderOptions options,
            double left = 0) {
    SheafPageTransform t;
    t.left = left;
    t.sheetHeight = 100;
    CSheafGdiCanvas canvas(bitmap.Dc());
    SheafRenderSheet(sheet, t, options, canvas);
}

TEST(SheafGdiCanvas, ColourModeDrawsContentAndMarkupInTheirColours) {
    MemoryBitmap bitmap;
    Render(bitmap, ColouredSheet(), {});
    EXPECT_EQ(bitmap.Pixel(35, 50), (SheafColor{255, 128, 0}));
    EXPECT_EQ(bitmap.Pixel(100, 50), (SheafColor{0, 0, 255}));
    EXPECT_EQ(bitmap.Pixel(165, 50), (SheafColor{0, 160, 0}));
    EXPECT_EQ(bitmap.Pixel(100, 20), (SheafColor{255, 255, 255}));  // paper
    EXPECT_EQ(bitmap.Pixel(100, 60), (SheafColor{255, 255, 255}));  // beyond the pen's reach
}

TEST(SheafGdiCanvas, SheetAndMarkupModesChangePixelsApart) {
    MemoryBitmap bitmap;
    SheafRenderOptions options;
    options.sheetMode = SheafColorMode::kGrayscale;
    options.markupMode = SheafColorMode::kBlackAndWhite;
    Render(bitmap, ColouredSheet(), options);
    // Orange's luma (299*255 + 587*128) / 1000 = 151.
    EXPECT_EQ(bitmap.Pixel(35, 50), (SheafColor{151, 151, 151}));
    EXPECT_EQ(bitmap.Pixel(100, 50), (SheafColor{29, 29, 29}));
    EXPECT_EQ(bitmap.Pixel(165, 50), (SheafColor{0, 0, 0}));

    MemoryBitmap second;
    options.sheetMode = SheafColorMode::kBlackAndWhite;
    options.markupMode = SheafColorMode::kColor;
    Render(second, ColouredSheet(), options);
    EXPECT_EQ(second.Pixel(35, 50), (SheafColor{255, 255, 255}));  // a light fill
    EXPECT_EQ(second.Pixel(100, 50), (SheafColor{0, 0, 0}));
    EXPECT_EQ(second.Pixel(165, 50), (SheafColor{0, 160, 0}));
}

TEST(SheafGdiCanvas, MarkupCanBeLeftOutAndTextIsDrawn) {
    SheafSheet sheet = ColouredSheet();
    SheafAddItem(sheet, SheafText{{70, 20}, 14, "HELLO"}, {200, 0, 0}, 0);
    MemoryBitmap bitmap;
    SheafRenderOptions options;
    options.drawMarkup = false;
    Render(bitmap, sheet, options);
    EXPECT_EQ(bitmap.Pixel(165, 50), (SheafColor{255, 255, 255}));
    // The text sits above its baseline at y = 80 (device): some reddish pixel
    // must be there, none below the baseline's descent-free capitals.
    int inked = 0;
    for (int y = 66; y < 80; ++y)
        for (int x = 70; x < 130; ++x) {
            const SheafColor c = bitmap.Pixel(x, y);
            if (c.red > 150 && c.green < 120 && c.blue < 120) ++inked;
        }
    EXPECT_GT(inked, 20);
    for (int x = 70; x < 130; ++x) EXPECT_EQ(bitmap.Pixel(x, 84), (SheafColor{255, 255, 255}));
}

TEST(SheafGdiCanvas, LeavesTheDeviceContextAsItFoundIt) {
    MemoryBitmap bitmap;
    const HGDIOBJ pen = ::GetCurrentObject(bitmap.Dc(), OBJ_PEN);
    const HGDIOBJ brush = ::GetCurrentObject(bitmap.Dc(), OBJ_BRUSH);
    const HGDIOBJ font = ::GetCurrentObject(bitmap.Dc(), OBJ_FONT);
    const UINT align = ::GetTextAlign(bitmap.Dc());
    SheafSheet sheet = ColouredSheet();
    SheafAddItem(sheet, SheafText{{70, 20}, 14, "x"}, {0, 0, 0}, 0);
    Render(bitmap, sheet, {});
    EXPECT_EQ(::GetCurrentObject(bitmap.Dc(), OBJ_PEN), pen);
    EXPECT_EQ(::GetCurrentObject(bitmap.Dc(), OBJ_BRUSH), brush);
    EXPECT_EQ(::GetCurrentObject(bitmap.Dc(), OBJ_FONT), font);
    EXPECT_EQ(::GetTextAlign(bitmap.Dc()), align);
}

TEST(SheafGdiCanvas, HugeCoordinatesAreClampedNotWrapped) {
    // Shifted by 2^32 device units, a block would land back inside the
    // bitmap if coordinates wrapped around instead of being clamped.
    MemoryBitmap bitmap;
    SheafSheet sheet = ColouredSheet();
    SheafRenderOptions options;
    options.drawPaper = false;
    Render(bitmap, sheet, options, 4294967296.0);
    EXPECT_EQ(bitmap.Pixel(35, 50), (SheafColor{128, 128, 128}));
    EXPECT_EQ(bitmap.Pixel(165, 50), (SheafColor{128, 128, 128}));
}

}  // namespace
