/*
 * Draws a blank paper scaled into the given area, then the sheet's content over it. The size in
 * millimetres is settled first, turned to the wanted orientation and fitted. Only then is the
 * pixel scale known, on which the margins, the page area and the transform are built.
 */
#include "viewer_control/sheet_preview_painter.h"

#include <algorithm>
#include <utility>

#include "sheaf/win32/sheaf_gdi_canvas.h"
#include "viewer_control/paper_drawing.h"

void PaintSheetPreview(HDC dc, const RECT& area, const PreviewRequest& request) {
    FillBackground(dc, area);
    double width = request.paperWidthMm, height = request.paperHeightMm;
    // A units code without a positive factor leaves the chosen paper's size in place.
    if (request.useSheetPaper && request.sheet != nullptr && request.sheet->paper) {
        const double perUnit = SheafMillimetresPerUnit(request.sheet->paper->unitsCode);
        if (perUnit > 0) {
            width = request.sheet->paper->firstExtent * perUnit;
            height = request.sheet->paper->secondExtent * perUnit;
        }
    }
    // The negated test turns away NaN as well as zero and negative sizes.
    if (!(width > 0) || !(height > 0)) return;
    // The printer lists papers upright; landscape turns them.
    if (request.landscape == (width < height)) std::swap(width, height);
    // Width and height now match the orientation: 210 by 297 with landscape set has become 297 by
    // 210.
    const RECT paper = FitPaper(area, width, height, 8);
    if (paper.right <= paper.left || paper.bottom <= paper.top) return;
    DrawBlankPaper(dc, paper);
    if (request.sheet == nullptr) return;

    const double perMm = (paper.right - paper.left) / width;
    // Landscape moves the printer's margins round with the paper.
    PreviewMargins m = request.margins;
    // Left 3, top 4, right 5, bottom 6 become left 4, top 5, right 6, bottom 3.
    if (request.landscape) m = {m.top, m.right, m.bottom, m.left};
    SheafPageArea page;
    page.paperWidth = paper.right - paper.left;
    page.paperHeight = paper.bottom - paper.top;
    page.drawableLeft = m.left * perMm;
    page.drawableTop = m.top * perMm;
    // Margins wider than the paper would make this negative, so it is held at one pixel or more.
    page.drawableWidth = std::max(1.0, page.paperWidth - (m.left + m.right) * perMm);
    page.drawableHeight = std::max(1.0, page.paperHeight - (m.top + m.bottom) * perMm);
    page.unitsPerMillimetreX = perMm;
    page.unitsPerMillimetreY = perMm;
    const SheafPageTransform transform =
        SheafComputePageTransform(SheafExtentOf(*request.sheet), page, request.placement);

    // Device coordinates start at the drawable area's top left.
    const RECT drawable{paper.left + static_cast<LONG>(page.drawableLeft),
                        paper.top + static_cast<LONG>(page.drawableTop), paper.right, paper.bottom};
    CDrawingOrigin origin(dc, paper);
    POINT previous{};
    ::OffsetViewportOrgEx(dc, drawable.left - paper.left, drawable.top - paper.top, &previous);
    CSheafGdiCanvas canvas(dc);
    SheafRenderSheet(*request.sheet, transform, request.options, canvas);
}
