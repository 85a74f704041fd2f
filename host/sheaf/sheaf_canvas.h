// What the renderer draws on: a device surface in device units, origin at the
// top left, y downwards. The GDI canvas draws into a device context; the
// recording canvas keeps the calls for tests; the PDF canvas writes page
// content.
#pragma once

#include <span>
#include <string_view>

#include "sheaf/sheaf_document.h"

struct SheafDevicePoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const SheafDevicePoint&, const SheafDevicePoint&) = default;
};

// A circular arc of the sheet as it lands on the device: an ellipse when the
// device's units are not square. Angles in degrees, counter-clockwise as
// seen on the sheet (so upwards on the device for positive angles).
struct SheafDeviceArc {
    SheafDevicePoint centre;
    double radiusX = 0;
    double radiusY = 0;
    double startAngle = 0;
    double sweepAngle = 0;
};

class ISheafCanvas {
  public:
    virtual ~ISheafCanvas() = default;
    // An open line through the points; width 0 is the device's thinnest line.
    virtual void StrokePolyline(std::span<const SheafDevicePoint> points, SheafColor color,
                                double width) = 0;
    // A closed polygon, filled, without an outline.
    virtual void FillPolygon(std::span<const SheafDevicePoint> points, SheafColor color) = 0;
    // One line of UTF-8 text, `baselineLeft` the left end of its baseline.
    virtual void DrawText(SheafDevicePoint baselineLeft, double height, std::string_view text,
                          SheafColor color) = 0;
    // An arc drawn as a curve. A canvas without curves returns false, and
    // the renderer sends the arc as a polyline instead.
    virtual bool StrokeArc(const SheafDeviceArc& /*arc*/, SheafColor /*color*/, double /*width*/) {
        return false;
    }
};
