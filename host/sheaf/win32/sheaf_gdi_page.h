// Page areas of real device contexts and one call to draw a sheet on them:
// the control's window and the dialog's preview draw on a rectangle, the
// printing instance on a printer's page.
#pragma once

#include <windows.h>

#include "sheaf/sheaf_page_transform.h"
#include "sheaf/sheaf_renderer.h"

// A printer's page as its device context addresses it: the physical paper,
// the printable area's offset and size on it, and the resolution. A
// context that reports no physical page (a display) gives its whole
// drawable size as the paper.
SheafPageArea SheafPrinterPageArea(HDC printer);

// A rectangle of a window or bitmap as the paper, `width` x `height` device
// units, with the context's resolution for printing to scale.
SheafPageArea SheafRectanglePageArea(HDC dc, int width, int height);

// Draws a sheet on the page, placed as `placement` says; the page's drawable
// area starts at (originX, originY) of the context.
void SheafDrawSheet(HDC dc, const SheafSheet& sheet, const SheafPageArea& page,
                    const SheafPlacement& placement, const SheafRenderOptions& options,
                    int originX = 0, int originY = 0);
