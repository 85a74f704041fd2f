#include "pdf/sheaf_pdf_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pdf/sheaf_pdf_text.h"

namespace {

double Clamped(double v) { return std::clamp(v, -kSheafPdfMaxCoordinate, kSheafPdfMaxCoordinate); }

bool AllFinite(std::span<const SheafDevicePoint> points) {
    return std::all_of(points.begin(), points.end(),
                       [](SheafDevicePoint p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

}  // namespace

CSheafPdfCanvas::CSheafPdfCanvas(double pageHeight)
    : pageHeight_(std::isfinite(pageHeight) ? Clamped(pageHeight) : 0) {
    // Round caps and joins, as the printer's wide pens draw.
    content_ = "1 J 1 j\n";
}

void CSheafPdfCanvas::Point(SheafDevicePoint p) {
    SheafPdfAppendNumber(content_, Clamped(p.x));
    content_ += ' ';
    SheafPdfAppendNumber(content_, Clamped(pageHeight_ - Clamped(p.y)));
    content_ += ' ';
}

void CSheafPdfCanvas::Colour(SheafColor color, const char* op) {
    for (std::uint8_t channel : {color.red, color.green, color.blue}) {
        SheafPdfAppendNumber(content_, channel / 255.0);
        content_ += ' ';
    }
    content_ += op;
    content_ += '\n';
}

void CSheafPdfCanvas::SetStroke(SheafColor color, double width) {
    // Width 0 is PDF's thinnest line too.
    width = std::isfinite(width) ? std::clamp(width, 0.0, kSheafPdfMaxCoordinate) : 0;
    if (!haveStroke_ || !(color == stroke_)) Colour(color, "RG");
    if (width != width_) {
        SheafPdfAppendNumber(content_, width);
        content_ += " w\n";
    }
    haveStroke_ = true;
    stroke_ = color;
    width_ = width;
}

void CSheafPdfCanvas::SetFill(SheafColor color) {
    if (!haveFill_ || !(color == fill_)) Colour(color, "rg");
    haveFill_ = true;
    fill_ = color;
}

void CSheafPdfCanvas::StrokePolyline(std::span<const SheafDevicePoint> points, SheafColor color,
                                     double width) {
    if (points.size() < 2 || !AllFinite(points)) return;
    SetStroke(color, width);
    Point(points[0]);
    content_ += "m\n";
    for (std::size_t i = 1; i < points.size(); ++i) {
        Point(points[i]);
        content_ += "l\n";
    }
    content_ += "S\n";
}

void CSheafPdfCanvas::FillPolygon(std::span<const SheafDevicePoint> points, SheafColor color) {
    if (points.size() < 3 || !AllFinite(points)) return;
    SetFill(color);
    Point(points[0]);
    content_ += "m\n";
    for (std::size_t i = 1; i < points.size(); ++i) {
        Point(points[i]);
        content_ += "l\n";
    }
    // Even-odd, as the printer fills a polygon that crosses itself.
    content_ += "h f*\n";
}

void CSheafPdfCanvas::DrawText(SheafDevicePoint baselineLeft, double height, std::string_view text,
                               SheafColor color) {
    if (!std::isfinite(height) || height <= 0 || !AllFinite({&baselineLeft, 1})) return;
    const std::string bytes = SheafPdfWinAnsi(text);
    if (bytes.empty()) return;
    SetFill(color);
    content_ += "BT /F1 ";
    SheafPdfAppendNumber(content_, std::min(height, kSheafPdfMaxCoordinate));
    content_ += " Tf ";
    Point(baselineLeft);
    content_ += "Td ";
    SheafPdfAppendLiteralString(content_, bytes);
    content_ += " Tj ET\n";
    usesFont_ = true;
}

bool CSheafPdfCanvas::StrokeArc(const SheafDeviceArc& arc, SheafColor color, double width) {
    const double values[] = {arc.centre.x, arc.centre.y,   arc.radiusX,
                             arc.radiusY,  arc.startAngle, arc.sweepAngle};
    if (!std::all_of(std::begin(values), std::end(values),
                     [](double v) { return std::isfinite(v); }))
        return false;
    // An arc reaching past the coordinate limit goes as a polyline, whose
    // points are clamped one by one.
    const double reach = std::max(std::fabs(arc.radiusX), std::fabs(arc.radiusY));
    if (std::fabs(arc.centre.x) + reach > kSheafPdfMaxCoordinate ||
        std::fabs(arc.centre.y) + reach > kSheafPdfMaxCoordinate)
        return false;
    if (arc.sweepAngle == 0) return true;
    const double sweep = std::clamp(arc.sweepAngle, -360.0, 360.0) * std::numbers::pi / 180.0;
    const double start = arc.startAngle * std::numbers::pi / 180.0;
    // Cubic pieces of at most a quarter turn each stay within a few
    // thousandths of the radius of the true curve.
    const int pieces =
        std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    const double step = sweep / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    // On the device y runs down, so counter-clockwise on the sheet is -sin.
    const auto at = [&](double a) {
        return SheafDevicePoint{arc.centre.x + arc.radiusX * std::cos(a),
                                arc.centre.y - arc.radiusY * std::sin(a)};
    };
    const auto tangent = [&](double a) {
        return SheafDevicePoint{-arc.radiusX * std::sin(a), -arc.radiusY * std::cos(a)};
    };
    SetStroke(color, width);
    Point(at(start));
    content_ += "m\n";
    for (int i = 0; i < pieces; ++i) {
        const double a0 = start + step * i;
        const double a1 = start + step * (i + 1);
        const SheafDevicePoint p0 = at(a0);
        const SheafDevicePoint p1 = at(a1);
        const SheafDevicePoint d0 = tangent(a0);
        const SheafDevicePoint d1 = tangent(a1);
        Point({p0.x + k * d0.x, p0.y + k * d0.y});
        Point({p1.x - k * d1.x, p1.y - k * d1.y});
        Point(p1);
        content_ += "c\n";
    }
    content_ += "S\n";
    return true;
}
