/*
 * Cuts one bitmap resource into an image list; its width sets the count, so 204 pixels at 17 each
 * give 12 images.
 */
#include "wizard/win32/page_images.h"

#include "settings/resource_ids.h"
#include "ui/module_state.h"

UniqueImageList LoadPageImages() {
    constexpr int kGrowth = 1;
    constexpr COLORREF kTransparent = RGB(255, 255, 255);
    return UniqueImageList(::ImageList_LoadImageW(
        CurrentResourceHandle(), MAKEINTRESOURCEW(IDB_TREE_IMAGES), kPageImageWidth, kGrowth,
        kTransparent, IMAGE_BITMAP, LR_CREATEDIBSECTION));
}
