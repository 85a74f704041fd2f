// Saves what the screen shows in a rectangle, or over windows once they have
// painted, as a PNG file, as the user sees it (the windows and whatever
// stands over them).
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

namespace e2e {

// false when the screen cannot be read or the file not written.
bool SaveScreenRect(const RECT& rect, const std::wstring& path);

// What became of a screenshot of windows.
struct Shot {
    bool painted = false;  // every window had painted before it was taken
    bool saved = false;
};

// Waits (bounded) until each window has painted, then saves what the screen
// shows over all of them (the smallest rectangle holding them) as path.
Shot ShootWindows(std::initializer_list<HWND> windows, const std::wstring& path);

// The folder of a locale's screenshots beside the tree's bin folder,
// screenshots\<locale>, made when missing.
std::wstring ScreenshotFolder(const std::wstring& locale);

}  // namespace e2e
