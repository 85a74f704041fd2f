// The small images the folder tree and both job lists draw: bitmap 2005 of
// the current resource module cut into 17-pixel-wide images, white as the
// transparent colour, growing by one image at a time. Each page makes its own
// list with this and owns it; the controls only share it (the lists have the
// template style LVS_SHAREIMAGELISTS, and a tree never owns its images).
#pragma once

#include "ui/gdi_handles.h"

inline constexpr int kPageImageWidth = 17;

// Null when the resource module has no such bitmap.
UniqueImageList LoadPageImages();
