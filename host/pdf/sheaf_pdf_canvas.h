// A canvas that writes what the renderer draws as the content stream of one
// PDF page. Device units are points with the origin at the top left of the
// paper, y downwards, as the renderer draws; the content turns them into
// PDF's bottom-up page space. Coordinates that are not finite leave their
// call out. Written coordinates stay within +-kSheafPdfMaxCoordinate: lines
// and areas are cut at that limit (far beyond any page), text that starts
// beyond it is left out, and sizes are clamped to it.
#pragma once

#include <string>

#include "sheaf/sheaf_canvas.h"

// The largest coordinate written: the conservative limit on real numbers
// that PDF readers are known to take.
inline constexpr double kSheafPdfMaxCoordinate = 32767.0;

class CSheafPdfCanvas : public ISheafCanvas {
  public:
    // `pageHeight` in points: the paper's height as the page shows it.
    explicit CSheafPdfCanvas(double pageHeight);

    void StrokePolyline(std::span<const SheafDevicePoint> points, SheafColor color,
                        double width) override;
    void FillPolygon(std::span<const SheafDevicePoint> points, SheafColor color) override;
    void DrawText(SheafDevicePoint baselineLeft, double height, std::string_view text,
                  SheafColor color) override;
    bool StrokeArc(const SheafDeviceArc& arc, SheafColor color, double width) override;

    // Whether any text was drawn: the page then needs the font.
    bool UsesFont() const { return usesFont_; }
    const std::string& Content() const { return content_; }

  private:
    void Point(SheafDevicePoint p);
    void SetStroke(SheafColor color, double width);
    void SetFill(SheafColor color);
    void Colour(SheafColor color, const char* op);

    double pageHeight_;
    std::string content_;
    bool usesFont_ = false;
    // The graphics state as set so far, so each change is written once.
    bool haveStroke_ = false;
    SheafColor stroke_;
    double width_ = -1;
    bool haveFill_ = false;
    SheafColor fill_;
};
