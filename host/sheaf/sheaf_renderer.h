// Draws one sheet onto a canvas: the paper (white), the content in its
// colours under the sheet colour mode, then the markup layer in its colour
// under the markup colour mode (lines and text by SheafApplyColorMode,
// filled areas by SheafApplyColorModeToFill).
#pragma once

#include "sheaf/sheaf_canvas.h"
#include "sheaf/sheaf_color_mode.h"
#include "sheaf/sheaf_document.h"
#include "sheaf/sheaf_page_transform.h"

struct SheafRenderOptions {
    SheafColorMode sheetMode = SheafColorMode::kColor;
    SheafColorMode markupMode = SheafColorMode::kColor;
    bool drawPaper = true;   // fill the sheet's area white first
    bool drawMarkup = true;  // the markup layer can be left out
};

void SheafRenderSheet(const SheafSheet& sheet, const SheafPageTransform& transform,
                      const SheafRenderOptions& options, ISheafCanvas& canvas);
