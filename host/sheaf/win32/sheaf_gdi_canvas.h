// The canvas over a GDI device context: a window, a memory bitmap or a
// printer. Device units are the context's logical units.
#pragma once

#include <windows.h>

#include "sheaf/sheaf_canvas.h"

class CSheafGdiCanvas : public ISheafCanvas {
  public:
    // The context's state (pen, brush, font, colours, modes) is saved here
    // and restored when the canvas goes.
    explicit CSheafGdiCanvas(HDC dc);
    ~CSheafGdiCanvas() override;
    CSheafGdiCanvas(const CSheafGdiCanvas&) = delete;
    CSheafGdiCanvas& operator=(const CSheafGdiCanvas&) = delete;

    void StrokePolyline(std::span<const SheafDevicePoint> points, SheafColor color,
                        double width) override;
    void FillPolygon(std::span<const SheafDevicePoint> points, SheafColor color) override;
    void DrawText(SheafDevicePoint baselineLeft, double height, std::string_view text,
                  SheafColor color) override;

  private:
    HDC dc_;
    int savedState_;
};
