// Page areas of real device contexts: a bitmap rectangle and the spooler's
// default printer (the PDF queue of the test spooler, A4 at 300 dpi).
#include <windows.h>

#include <winspool.h>

#include <gtest/gtest.h>

#include <string>

#include "sheaf/win32/sheaf_gdi_page.h"
#include "win32/sheaf/memory_bitmap.h"

namespace {

using sheaftest::MemoryBitmap;

TEST(SheafGdiPage, DrawsTheSheetFittedIntoTheRectangleAtItsOrigin) {
    MemoryBitmap bitmap;
    SheafSheet sheet;
    sheet.paper = SheafPaper{100, 50, kSheafUnitsMillimetres};
    SheafAddItem(sheet, SheafFilledArea{{{0, 0}, {100, 0}, {100, 50}, {0, 50}}}, {255, 128, 0});
    // The rectangle is 100 x 60 at (50, 20): the sheet fills its width and
    // sits centred, 5 units below its top.
    const SheafPageArea page = SheafRectanglePageArea(bitmap.Dc(), 100, 60);
    SheafDrawSheet(bitmap.Dc(), sheet, page, {}, {}, 50, 20);
    const SheafColor orange{255, 128, 0};
    const SheafColor grey{128, 128, 128};
    EXPECT_EQ(bitmap.Pixel(51, 50), orange);
    EXPECT_EQ(bitmap.Pixel(148, 50), orange);
    EXPECT_EQ(bitmap.Pixel(100, 26), orange);
    EXPECT_EQ(bitmap.Pixel(100, 73), orange);
    EXPECT_EQ(bitmap.Pixel(48, 50), grey);
    EXPECT_EQ(bitmap.Pixel(152, 50), grey);
    EXPECT_EQ(bitmap.Pixel(100, 23), grey);
    EXPECT_EQ(bitmap.Pixel(100, 77), grey);
    EXPECT_GT(page.unitsPerMillimetreX, 0);
}

TEST(SheafGdiPage, PrinterPageIsThePaperWithItsPrintableArea) {
    wchar_t name[256] = {};
    DWORD size = 256;
    ASSERT_TRUE(::GetDefaultPrinterW(name, &size)) << "no default printer";
    HDC printer = ::CreateDCW(L"WINSPOOL", name, nullptr, nullptr);
    ASSERT_NE(printer, nullptr);
    const SheafPageArea page = SheafPrinterPageArea(printer);
    ::DeleteDC(printer);
    // A4 at 300 dpi: 210 x 297 mm is about 2480 x 3508 dots.
    EXPECT_NEAR(page.unitsPerMillimetreX, 300 / 25.4, 1e-9);
    EXPECT_NEAR(page.unitsPerMillimetreY, 300 / 25.4, 1e-9);
    EXPECT_NEAR(page.paperWidth / page.unitsPerMillimetreX, 210, 1);
    EXPECT_NEAR(page.paperHeight / page.unitsPerMillimetreY, 297, 1);
    EXPECT_GE(page.drawableLeft, 0);
    EXPECT_GE(page.drawableTop, 0);
    EXPECT_GT(page.drawableWidth, page.paperWidth / 2);
    EXPECT_LE(page.drawableLeft + page.drawableWidth, page.paperWidth);
    EXPECT_LE(page.drawableTop + page.drawableHeight, page.paperHeight);
}

}  // namespace
