/*
 * Sends a sheet to a canvas layer by layer, with one drawer object serving both content and
 * markup. For each shape the drawer picks the colour under the layer's mode, maps the points
 * through the page transform and makes the canvas call in device units. Polylines, areas and
 * flattened arcs share one point buffer, so each shape has to reach the canvas before the next one
 * is mapped.
 */
#include "sheaf/sheaf_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

class ShapeDrawer {
  public:
    ShapeDrawer(const SheafPageTransform& t, ISheafCanvas& canvas) : t_(t), canvas_(canvas) {}

    void Draw(const SheafShape& shape, SheafColor original, SheafColorMode mode, double penWidth) {
        const SheafColor color = std::holds_alternative<SheafFilledArea>(shape)
                                     ? SheafApplyColorModeToFill(original, mode)
                                     : SheafApplyColorMode(original, mode);
        // Stroke width follows the x scale alone, also on devices whose units are not square. A
        // pen width of 0 reaches the canvas as 0.
        const double width = penWidth * t_.scaleX;
        if (const auto* l = std::get_if<SheafLine>(&shape)) {
            const SheafDevicePoint pts[] = {t_.Map(l->from), t_.Map(l->to)};
            canvas_.StrokePolyline(pts, color, width);
        } else if (const auto* p = std::get_if<SheafPolyline>(&shape)) {
            canvas_.StrokePolyline(MapAll(p->points), color, width);
        } else if (const auto* r = std::get_if<SheafRectangle>(&shape)) {
            const SheafPoint a = r->corner;
            const SheafPoint b = r->oppositeCorner;
            // The first corner is repeated at the end so that the five points trace all four
            // sides. Mixing the coordinates of a and b works for either pair of opposite corners.
            const SheafDevicePoint pts[] = {t_.Map(a), t_.Map({b.x, a.y}), t_.Map(b),
                                            t_.Map({a.x, b.y}), t_.Map(a)};
            canvas_.StrokePolyline(pts, color, width);
        } else if (const auto* arc = std::get_if<SheafArc>(&shape)) {
            DrawArc(*arc, color, width);
        } else if (const auto* f = std::get_if<SheafFilledArea>(&shape)) {
            canvas_.FillPolygon(MapAll(f->outline), color);
        } else if (const auto* text = std::get_if<SheafText>(&shape)) {
            if (!text->text.empty())
                canvas_.DrawText(t_.Map(text->origin), text->height * t_.scaleY, text->text, color);
        }
    }

  private:
    // The returned reference is to the shared buffer and holds these points only until the next
    // call here or to DrawArc.
    const std::vector<SheafDevicePoint>& MapAll(const std::vector<SheafPoint>& points) {
        scratch_.clear();
        scratch_.reserve(points.size());
        for (SheafPoint p : points) scratch_.push_back(t_.Map(p));
        return scratch_;
    }

    // A canvas that cannot draw curves gets arcs as polylines fine enough
    // that no facet shows: about one segment per device unit and a half of
    // radius, within bounds.
    void DrawArc(const SheafArc& arc, SheafColor color, double width) {
        if (arc.sweepAngle == 0) return;
        // Two radii are needed because the axis scales can differ. The angles go over unchanged,
        // in degrees and in the sheet's sense, although Map turns the y axis over.
        const SheafDeviceArc curve{t_.Map(arc.centre), arc.radius * t_.scaleX,
                                   arc.radius * t_.scaleY, arc.startAngle, arc.sweepAngle};
        if (canvas_.StrokeArc(curve, color, width)) return;
        const double deviceRadius = arc.radius * std::max(t_.scaleX, t_.scaleY);
        // A device radius of 100 gives 70 segments to a circle, so a quarter arc gets 18. Small
        // circles still get 24, and a full circle gets at most 720.
        const double perCircle = std::clamp(deviceRadius * 0.7, 24.0, 720.0);
        const int segments =
            std::max(2, static_cast<int>(std::ceil(std::fabs(arc.sweepAngle) / 360.0 * perCircle)));
        scratch_.clear();
        scratch_.reserve(static_cast<std::size_t>(segments) + 1);
        const double start = arc.startAngle * std::numbers::pi / 180.0;
        const double sweep = arc.sweepAngle * std::numbers::pi / 180.0;
        for (int i = 0; i <= segments; ++i) {
            const double a = start + sweep * i / segments;
            // Points are computed in sheet units and then mapped, so unequal scales and the turned
            // y axis need no handling of their own.
            scratch_.push_back(t_.Map({arc.centre.x + arc.radius * std::cos(a),
                                       arc.centre.y + arc.radius * std::sin(a)}));
        }
        canvas_.StrokePolyline(scratch_, color, width);
    }

    // Both references are borrowed, so the transform and the canvas have to outlive the drawer.
    const SheafPageTransform& t_;
    ISheafCanvas& canvas_;
    std::vector<SheafDevicePoint> scratch_;
};

}  // namespace

void SheafRenderSheet(const SheafSheet& sheet, const SheafPageTransform& transform,
                      const SheafRenderOptions& options, ISheafCanvas& canvas) {
    if (options.drawPaper) {
        const SheafSheetExtent extent = SheafExtentOf(sheet);
        const SheafDevicePoint paper[] = {transform.Map({0, 0}), transform.Map({extent.width, 0}),
                                          transform.Map({extent.width, extent.height}),
                                          transform.Map({0, extent.height})};
        // The paper's white does not pass through a colour mode.
        canvas.FillPolygon(paper, SheafColor{255, 255, 255});
    }
    ShapeDrawer drawer(transform, canvas);
    for (const SheafItem& item : sheet.content)
        drawer.Draw(item.shape, item.color, options.sheetMode, item.penWidth);
    if (!options.drawMarkup) return;
    for (const SheafShape& shape : sheet.markup.shapes)
        drawer.Draw(shape, sheet.markup.color, options.markupMode, sheet.markup.penWidth);
}
