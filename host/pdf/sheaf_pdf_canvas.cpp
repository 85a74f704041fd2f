#include "pdf/sheaf_pdf_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "pdf/sheaf_pdf_text.h"

namespace {

double Clamped(double v) { return std::clamp(v, -kSheafPdfMaxCoordinate, kSheafPdfMaxCoordinate); }

bool AllFinite(std::span<const SheafDevicePoint> points) {
    return std::all_of(points.begin(), points.end(),
                       [](SheafDevicePoint p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// The box coordinates are kept in, in device units: x within the limit, and
// y such that the page's upward y is within it too.
struct Box {
    double left, right, top, bottom;
    bool Holds(SheafDevicePoint p) const {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
};

Box BoxFor(double pageHeight) {
    return {-kSheafPdfMaxCoordinate, kSheafPdfMaxCoordinate, pageHeight - kSheafPdfMaxCoordinate,
            pageHeight + kSheafPdfMaxCoordinate};
}

// Cuts the segment to the part inside the box (Liang-Barsky); false when
// none of it is inside.
bool ClipSegment(const Box& box, SheafDevicePoint& a, SheafDevicePoint& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double from = 0;
    double to = 1;
    const auto edge = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > to) return false;
            from = std::max(from, t);
        } else {
            if (t < from) return false;
            to = std::min(to, t);
        }
        return true;
    };
    if (!edge(-dx, a.x - box.left) || !edge(dx, box.right - a.x) || !edge(-dy, a.y - box.top) ||
        !edge(dy, box.bottom - a.y))
        return false;
    const SheafDevicePoint start = a;
    if (to < 1) b = {start.x + to * dx, start.y + to * dy};
    if (from > 0) a = {start.x + from * dx, start.y + from * dy};
    return true;
}

// The polygon's part inside the box (Sutherland-Hodgman, one side of the
// box at a time); the filled area inside the box stays what it was.
std::vector<SheafDevicePoint> ClipPolygon(const Box& box,
                                          std::span<const SheafDevicePoint> points) {
    std::vector<SheafDevicePoint> in(points.begin(), points.end());
    std::vector<SheafDevicePoint> out;
    const auto side = [&](auto inside, auto cross) {
        out.clear();
        for (std::size_t i = 0; i < in.size(); ++i) {
            const SheafDevicePoint a = in[i];
            const SheafDevicePoint b = in[(i + 1) % in.size()];
            if (inside(a)) {
                out.push_back(a);
                if (!inside(b)) out.push_back(cross(a, b));
            } else if (inside(b)) {
                out.push_back(cross(a, b));
            }
        }
        in.swap(out);
    };
    const auto atX = [](double x) {
        return [x](SheafDevicePoint a, SheafDevicePoint b) {
            return SheafDevicePoint{x, a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y)};
        };
    };
    const auto atY = [](double y) {
        return [y](SheafDevicePoint a, SheafDevicePoint b) {
            return SheafDevicePoint{a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x), y};
        };
    };
    side([&](SheafDevicePoint p) { return p.x >= box.left; }, atX(box.left));
    side([&](SheafDevicePoint p) { return p.x <= box.right; }, atX(box.right));
    side([&](SheafDevicePoint p) { return p.y >= box.top; }, atY(box.top));
    side([&](SheafDevicePoint p) { return p.y <= box.bottom; }, atY(box.bottom));
    return in;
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
    SheafPdfAppendNumber(content_, Clamped(pageHeight_ - p.y));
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
    // Parts beyond the coordinate limit are cut off rather than clamped, so
    // the part on the page keeps its direction.
    const Box box = BoxFor(pageHeight_);
    std::string path;
    std::swap(path, content_);
    bool open = false;  // whether the path's current point is the segment's start
    for (std::size_t i = 1; i < points.size(); ++i) {
        SheafDevicePoint a = points[i - 1];
        SheafDevicePoint b = points[i];
        if (!ClipSegment(box, a, b)) {
            open = false;
            continue;
        }
        if (!open || !(a == points[i - 1])) {
            Point(a);
            content_ += "m\n";
        }
        Point(b);
        content_ += "l\n";
        open = b == points[i];
    }
    std::swap(path, content_);
    if (path.empty()) return;
    SetStroke(color, width);
    content_ += path;
    content_ += "S\n";
}

void CSheafPdfCanvas::FillPolygon(std::span<const SheafDevicePoint> points, SheafColor color) {
    if (points.size() < 3 || !AllFinite(points)) return;
    const Box box = BoxFor(pageHeight_);
    std::vector<SheafDevicePoint> clipped;
    if (!std::all_of(points.begin(), points.end(),
                     [&](SheafDevicePoint p) { return box.Holds(p); })) {
        clipped = ClipPolygon(box, points);
        if (clipped.size() < 3) return;
        points = clipped;
    }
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
    if (!std::isfinite(height) || height <= 0 || !AllFinite({&baselineLeft, 1}) ||
        !BoxFor(pageHeight_).Holds(baselineLeft))
        return;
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
