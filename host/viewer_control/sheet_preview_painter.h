// The print settings dialog's preview: the first sheet on the chosen paper,
// in the chosen orientation, placement, alignment and colour modes.
#pragma once

#include <windows.h>

#include "sheaf/sheaf_document.h"
#include "sheaf/sheaf_page_transform.h"
#include "sheaf/sheaf_renderer.h"

// The unprintable margins of the printer, in millimetres.
struct PreviewMargins {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct PreviewRequest {
    const SheafSheet* sheet = nullptr;  // none: the paper alone
    double paperWidthMm = 0;            // as the printer lists it (portrait)
    double paperHeightMm = 0;
    bool landscape = false;
    // The sheet's own paper size in place of the chosen paper, when it has
    // one in known units.
    bool useSheetPaper = false;
    PreviewMargins margins;
    SheafPlacement placement;
    SheafRenderOptions options;
};

void PaintSheetPreview(HDC dc, const RECT& area, const PreviewRequest& request);
