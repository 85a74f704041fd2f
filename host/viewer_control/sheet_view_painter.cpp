/*
 * Fits the sheet's extent into the given area and draws background, blank paper and sheet content
 * in that order, each over the one before.
 */
#include "viewer_control/sheet_view_painter.h"

#include <algorithm>

#include "sheaf/sheaf_renderer.h"
#include "sheaf/win32/sheaf_gdi_canvas.h"
#include "viewer_control/paper_drawing.h"

void PaintSheetView(HDC dc, const RECT& area, const SheafSheet* sheet) {
    FillBackground(dc, area);
    if (sheet == nullptr) return;
    const SheafSheetExtent extent = SheafExtentOf(*sheet);
    const RECT paper = FitPaper(area, extent.width, extent.height, 10);
    // An area too small for the paper and its margin leaves the background alone.
    if (paper.right <= paper.left || paper.bottom <= paper.top) return;
    DrawBlankPaper(dc, paper);

    SheafPageArea page;
    // The whole paper is drawable: edges at 10 and 210 give both widths 200.
    page.paperWidth = page.drawableWidth = paper.right - paper.left;
    page.paperHeight = page.drawableHeight = paper.bottom - paper.top;
    const SheafPageTransform transform = SheafComputePageTransform(extent, page, SheafPlacement{});
    CDrawingOrigin origin(dc, paper);
    CSheafGdiCanvas canvas(dc);
    SheafRenderSheet(*sheet, transform, SheafRenderOptions{}, canvas);
}
