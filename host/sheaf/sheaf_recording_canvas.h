// A canvas that records what is drawn on it, for tests of the renderer and
// of anything that renders through it.
#pragma once

#include <string>
#include <vector>

#include "sheaf/sheaf_canvas.h"

class CSheafRecordingCanvas : public ISheafCanvas {
  public:
    enum class Kind { kStroke, kFill, kText };
    struct Call {
        Kind kind;
        std::vector<SheafDevicePoint> points;  // the text's baseline origin for kText
        SheafColor color;
        double size = 0;  // stroke width or text height
        std::string text;
    };

    void StrokePolyline(std::span<const SheafDevicePoint> points, SheafColor color,
                        double width) override {
        calls.push_back({Kind::kStroke, {points.begin(), points.end()}, color, width, {}});
    }
    void FillPolygon(std::span<const SheafDevicePoint> points, SheafColor color) override {
        calls.push_back({Kind::kFill, {points.begin(), points.end()}, color, 0, {}});
    }
    void DrawText(SheafDevicePoint baselineLeft, double height, std::string_view text,
                  SheafColor color) override {
        calls.push_back({Kind::kText, {baselineLeft}, color, height, std::string(text)});
    }

    std::vector<Call> calls;
};
