/*
 * Fits a page's proportions into an area, paints the empty paper with its surroundings, and sets
 * up the device context for drawing on that paper. The fitted rectangle serves both the blank
 * paper and the origin object, which undoes its changes when it is destroyed.
 */
#include "viewer_control/paper_drawing.h"

#include <algorithm>
#include <cmath>

#include "platform/win32/unique_handles.h"

void FillBackground(HDC dc, const RECT& area) {
    UniqueBrush grey(::CreateSolidBrush(RGB(128, 128, 128)));
    ::FillRect(dc, &area, grey ? grey.get() : static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
}

RECT FitPaper(const RECT& area, double width, double height, int margin) {
    const double roomX = static_cast<double>(area.right - area.left) - 2.0 * margin;
    const double roomY = static_cast<double>(area.bottom - area.top) - 2.0 * margin;
    // The negated comparisons also turn away NaN, for which width <= 0 would be false.
    if (roomX < 1 || roomY < 1 || !(width > 0) || !(height > 0) || !std::isfinite(width) ||
        !std::isfinite(height))
        return RECT{0, 0, 0, 0};
    // The tighter direction decides. For 210 x 297 in a 400 x 300 area with margin 10, 280 / 297
    // wins over 380 / 210, giving 198 x 280 at (101, 10).
    const double scale = std::min(roomX / width, roomY / height);
    const int w = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(height * scale)));
    const int left = area.left + (area.right - area.left - w) / 2;
    const int top = area.top + (area.bottom - area.top - h) / 2;
    return RECT{left, top, left + w, top + h};
}

void DrawBlankPaper(HDC dc, const RECT& paper) {
    UniqueBrush shadow(::CreateSolidBrush(RGB(64, 64, 64)));
    const RECT shade{paper.left + 3, paper.top + 3, paper.right + 3, paper.bottom + 3};
    if (shadow) ::FillRect(dc, &shade, shadow.get());
    ::FillRect(dc, &paper, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::FrameRect(dc, &paper, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

CDrawingOrigin::CDrawingOrigin(HDC dc, const RECT& paper) : dc_(dc), saved_(::SaveDC(dc)) {
    ::IntersectClipRect(dc, paper.left, paper.top, paper.right, paper.bottom);
    // The clip is set before this move, since the paper's coordinates refer to the old origin.
    POINT previous{};
    ::OffsetViewportOrgEx(dc, paper.left, paper.top, &previous);
}

CDrawingOrigin::~CDrawingOrigin() {
    if (saved_ != 0) ::RestoreDC(dc_, saved_);
}
