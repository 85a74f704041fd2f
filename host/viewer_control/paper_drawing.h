// The pieces the control's window and the print preview share: the grey
// background, a paper fitted into an area, and the origin and clip of the
// paper for the renderer.
#pragma once

#include <windows.h>

void FillBackground(HDC dc, const RECT& area);
// The largest rectangle of the given proportions inside area less margin on
// every side, centred; empty when nothing fits.
RECT FitPaper(const RECT& area, double width, double height, int margin);
// White paper with a thin frame and a shadow.
void DrawBlankPaper(HDC dc, const RECT& paper);

// Moves the device origin to the paper's top left and clips to the paper
// for its lifetime.
class CDrawingOrigin {
  public:
    CDrawingOrigin(HDC dc, const RECT& paper);
    ~CDrawingOrigin();
    CDrawingOrigin(const CDrawingOrigin&) = delete;
    CDrawingOrigin& operator=(const CDrawingOrigin&) = delete;

  private:
    HDC dc_;
    int saved_;
};
