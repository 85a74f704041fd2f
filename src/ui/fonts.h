#pragma once

#include <windows.h>

#include "platform/win32/unique_handles.h"

// A copy of font with another weight and height (logical units); empty when
// the font cannot be described or created.
UniqueFont MakeFont(HFONT font, LONG weight, LONG height);
