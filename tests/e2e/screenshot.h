// Saves what the screen shows in a rectangle as a PNG file, as the user sees
// it (the window and whatever stands over it).
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// false when the screen cannot be read or the file not written.
bool SaveScreenRect(const RECT& rect, const std::wstring& path);

}  // namespace e2e
