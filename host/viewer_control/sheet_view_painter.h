// Paints the control's window: the current sheet fitted into the window and
// centred on a grey background, or the background alone when no document is
// open.
#pragma once

#include <windows.h>

#include "sheaf/sheaf_document.h"

void PaintSheetView(HDC dc, const RECT& area, const SheafSheet* sheet);
