// The demo host as a viewer: loads the batch print module, shows the main
// window and serves its message loop until the window closes.
#pragma once

#include <windows.h>

int RunViewer(HINSTANCE instance, int show);
