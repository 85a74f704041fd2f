// RAII owners for the drawing handles of the dialogs: fonts and brushes (from
// the platform's owners), icons and image lists.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "platform/win32/unique_handles.h"

struct IconTraits {
    static HICON Invalid() { return nullptr; }
    static void Close(HICON h) { ::DestroyIcon(h); }
};
struct ImageListTraits {
    static HIMAGELIST Invalid() { return nullptr; }
    static void Close(HIMAGELIST h) { ::ImageList_Destroy(h); }
};

using UniqueIcon = UniqueHandle<HICON, IconTraits>;
using UniqueImageList = UniqueHandle<HIMAGELIST, ImageListTraits>;

// An icon of module at the given size (not shared: the owner destroys it).
inline UniqueIcon LoadSizedIcon(HINSTANCE module, UINT id, int width, int height) {
    return UniqueIcon(static_cast<HICON>(
        ::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, width, height, 0)));
}
