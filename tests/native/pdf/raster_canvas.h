// A small software raster for tests: the renderer draws a sheet into an RGB
// image through it, as the GDI canvas draws into a memory bitmap, so a page
// that a PDF reader rasterised can be compared pixel by pixel with the
// renderer's own drawing. Fills are even-odd at pixel centres, lines are
// round-capped bands at least a pixel wide. Text is not drawn (there is no
// font here): its box is marked instead, so comparisons can leave it out.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "sheaf/sheaf_canvas.h"

struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows top down, three bytes a pixel
    SheafColor At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

class CRasterCanvas : public ISheafCanvas {
  public:
    // `scale` pixels per device unit; the image starts white, as paper.
    CRasterCanvas(int width, int height, double scale)
        : scale_(scale), textMask_(static_cast<std::size_t>(width) * height, false) {
        image_.width = width;
        image_.height = height;
        image_.rgb.assign(static_cast<std::size_t>(width) * height * 3, 255);
    }

    void StrokePolyline(std::span<const SheafDevicePoint> points, SheafColor color,
                        double width) override {
        const double half = std::max(width * scale_ / 2, 0.5);
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            Band(Px(points[i]), Px(points[i + 1]), half, color);
    }

    void FillPolygon(std::span<const SheafDevicePoint> points, SheafColor color) override {
        std::vector<SheafDevicePoint> p;
        for (SheafDevicePoint q : points) p.push_back(Px(q));
        for (int y = 0; y < image_.height; ++y) {
            const double cy = y + 0.5;
            std::vector<double> crossings;
            for (std::size_t i = 0; i < p.size(); ++i) {
                const SheafDevicePoint a = p[i];
                const SheafDevicePoint b = p[(i + 1) % p.size()];
                if ((a.y <= cy) != (b.y <= cy))
                    crossings.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
                const int from = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5)));
                const int to = std::min(image_.width - 1,
                                        static_cast<int>(std::ceil(crossings[i + 1] - 0.5)) - 1);
                for (int x = from; x <= to; ++x) Set(x, y, color);
            }
        }
    }

    // Marks a box generous enough for any Helvetica text of that height.
    void DrawText(SheafDevicePoint baselineLeft, double height, std::string_view text,
                  SheafColor) override {
        const SheafDevicePoint o = Px(baselineLeft);
        const double h = height * scale_;
        const double right = o.x + h * (1.0 * static_cast<double>(text.size()) + 0.5);
        for (int y = Row(o.y - 1.1 * h - 2); y <= Row(o.y + 0.4 * h + 2); ++y)
            for (int x = Column(o.x - 2); x <= Column(right); ++x)
                textMask_[static_cast<std::size_t>(y) * image_.width + x] = true;
    }

    const RasterImage& Image() const { return image_; }
    bool IsText(int x, int y) const {
        return textMask_[static_cast<std::size_t>(y) * image_.width + x];
    }

  private:
    SheafDevicePoint Px(SheafDevicePoint p) const { return {p.x * scale_, p.y * scale_}; }
    int Column(double x) const {
        return std::clamp(static_cast<int>(std::floor(x)), 0, image_.width - 1);
    }
    int Row(double y) const {
        return std::clamp(static_cast<int>(std::floor(y)), 0, image_.height - 1);
    }
    void Set(int x, int y, SheafColor c) {
        const std::size_t i = (static_cast<std::size_t>(y) * image_.width + x) * 3;
        image_.rgb[i] = c.red;
        image_.rgb[i + 1] = c.green;
        image_.rgb[i + 2] = c.blue;
    }
    // Every pixel whose centre lies within `half` of the segment.
    void Band(SheafDevicePoint a, SheafDevicePoint b, double half, SheafColor color) {
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        for (int y = Row(std::min(a.y, b.y) - half); y <= Row(std::max(a.y, b.y) + half); ++y) {
            for (int x = Column(std::min(a.x, b.x) - half); x <= Column(std::max(a.x, b.x) + half);
                 ++x) {
                const double px = x + 0.5 - a.x;
                const double py = y + 0.5 - a.y;
                const double t =
                    length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0;
                const double ex = px - t * dx;
                const double ey = py - t * dy;
                if (ex * ex + ey * ey <= half * half) Set(x, y, color);
            }
        }
    }

    double scale_;
    RasterImage image_;
    std::vector<bool> textMask_;
};
