/*
 * Describes a printer's page or a window rectangle as a page area, and draws a sheet on such an
 * area through a GDI canvas. The caller gets an area from one of the two area functions and passes
 * it with a placement to the drawing call, which turns both into the transform the renderer uses.
 */
#include "sheaf/win32/sheaf_gdi_page.h"

#include "sheaf/win32/sheaf_gdi_canvas.h"

namespace {

// LOGPIXELSX and LOGPIXELSY count dots per inch, so 600 gives 600 / 25.4, about 23.6 units per
// millimetre.
double PerMillimetre(HDC dc, int index) { return ::GetDeviceCaps(dc, index) / 25.4; }

}  // namespace

SheafPageArea SheafPrinterPageArea(HDC printer) {
    SheafPageArea page;
    page.drawableWidth = ::GetDeviceCaps(printer, HORZRES);
    page.drawableHeight = ::GetDeviceCaps(printer, VERTRES);
    page.paperWidth = ::GetDeviceCaps(printer, PHYSICALWIDTH);
    page.paperHeight = ::GetDeviceCaps(printer, PHYSICALHEIGHT);
    if (page.paperWidth <= 0 || page.paperHeight <= 0) {
        page.paperWidth = page.drawableWidth;
        page.paperHeight = page.drawableHeight;
    } else {
        page.drawableLeft = ::GetDeviceCaps(printer, PHYSICALOFFSETX);
        page.drawableTop = ::GetDeviceCaps(printer, PHYSICALOFFSETY);
    }
    page.unitsPerMillimetreX = PerMillimetre(printer, LOGPIXELSX);
    page.unitsPerMillimetreY = PerMillimetre(printer, LOGPIXELSY);
    return page;
}

SheafPageArea SheafRectanglePageArea(HDC dc, int width, int height) {
    SheafPageArea page;
    page.paperWidth = page.drawableWidth = width;
    page.paperHeight = page.drawableHeight = height;
    page.unitsPerMillimetreX = PerMillimetre(dc, LOGPIXELSX);
    page.unitsPerMillimetreY = PerMillimetre(dc, LOGPIXELSY);
    return page;
}

void SheafDrawSheet(HDC dc, const SheafSheet& sheet, const SheafPageArea& page,
                    const SheafPlacement& placement, const SheafRenderOptions& options, int originX,
                    int originY) {
    SheafPageTransform t = SheafComputePageTransform(SheafExtentOf(sheet), page, placement);
    // The shift is added to the finished transform, so it moves the sheet without taking part in
    // the fit or the alignment.
    t.left += originX;
    t.top += originY;
    CSheafGdiCanvas canvas(dc);
    SheafRenderSheet(sheet, t, options, canvas);
}
