/*
 * Builds a fixed set of drawing documents in memory and saves them to a folder. One function draws
 * a complete sheet from a width, a height and a title; another repeats it for documents whose
 * sheets share one size, while the mixed and paperless documents are put together by hand. The
 * writer makes the whole set anew on each call and saves it one file at a time, so nothing is kept
 * between calls.
 */
#include "sheaf_samples/sheaf_samples.h"

#include <cmath>

namespace {

constexpr SheafColor kBlack{0, 0, 0};
constexpr SheafColor kNavy{20, 40, 120};
constexpr SheafColor kBrick{178, 60, 30};
constexpr SheafColor kGrass{60, 150, 60};
constexpr SheafColor kSky{150, 200, 240};
constexpr SheafColor kSand{235, 210, 140};
constexpr SheafColor kGrey{120, 120, 120};

// A drawing sheet that reads as one: a border, a title block with the
// document's name and the sheet number, a floor plan with a door swing and
// coloured areas, dimension lines, and a markup layer with a revision cloud
// and a note. Everything scales with the paper, so each size looks alike.
SheafSheet DrawingSheet(double w, double h, std::int32_t units, const std::string& title,
                        std::size_t number, std::size_t count, bool withPaper = true) {
    // Coordinates grow to the right and upwards from the lower left corner, in the unit that
    // `units` names. Without paper the sheet gets no size of its own, yet w and h still lay out
    // the drawing.
    SheafSheet sheet;
    if (withPaper) sheet.paper = SheafPaper{w, h, units};
    // The shorter side sets margin and line width, so a landscape sheet gets the same ones as its
    // portrait twin: 210 x 297 gives m = 8.4 and line = 0.42.
    const double m = std::min(w, h) * 0.04;  // margin
    const double line = std::min(w, h) * 0.002;
    SheafAddItem(sheet, SheafRectangle{{m, m}, {w - m, h - m}}, kBlack, line * 2);

    // Title block in the lower right corner.
    const double tbw = w * 0.34;
    const double tbh = h * 0.14;
    // On 210 x 297 the block is 71.4 wide and 41.58 high, with its lower left corner at (130.2,
    // 8.4), so its right and lower edges lie on the border.
    const SheafPoint tb{w - m - tbw, m};
    SheafAddItem(sheet, SheafRectangle{tb, {w - m, m + tbh}}, kBlack, line);
    SheafAddItem(sheet, SheafLine{{tb.x, m + tbh * 0.5}, {w - m, m + tbh * 0.5}}, kBlack, line);
    SheafAddItem(sheet,
                 SheafFilledArea{{{tb.x, m + tbh * 0.5},
                                  {tb.x + tbw * 0.08, m + tbh * 0.5},
                                  {tb.x + tbw * 0.08, m + tbh},
                                  {tb.x, m + tbh}}},
                 kNavy);
    SheafAddItem(sheet, SheafText{{tb.x + tbw * 0.11, m + tbh * 0.62}, tbh * 0.26, title}, kNavy);
    SheafAddItem(sheet,
                 SheafText{{tb.x + tbw * 0.04, m + tbh * 0.15},
                           tbh * 0.22,
                           "Sheet " + std::to_string(number) + " of " + std::to_string(count)},
                 kBlack);

    // Floor plan: outer walls, a partition, rooms in colour, a door swing.
    const double px = m * 3;
    const double py = m * 3 + tbh;
    const double pw = w - px - m * 3;
    const double ph = h - py - m * 3;
    // The coloured areas are added before the walls that run along their edges. The three meet at
    // 0.55 of the width and 0.6 of the height, so a change to one of these fractions has to be
    // made in each area that uses it.
    SheafAddItem(
        sheet,
        SheafFilledArea{{{px, py}, {px + pw * 0.55, py}, {px + pw * 0.55, py + ph}, {px, py + ph}}},
        kSand);
    SheafAddItem(sheet,
                 SheafFilledArea{{{px + pw * 0.55, py},
                                  {px + pw, py},
                                  {px + pw, py + ph * 0.6},
                                  {px + pw * 0.55, py + ph * 0.6}}},
                 kSky);
    SheafAddItem(sheet,
                 SheafFilledArea{{{px + pw * 0.55, py + ph * 0.6},
                                  {px + pw, py + ph * 0.6},
                                  {px + pw * 0.8, py + ph},
                                  {px + pw * 0.55, py + ph}}},
                 kGrass);
    SheafAddItem(sheet, SheafRectangle{{px, py}, {px + pw, py + ph}}, kBrick, line * 4);
    // The partition is drawn in two pieces, from 0 to 0.3 and from 0.45 to 1 of the height. The
    // gap between them is the doorway.
    SheafAddItem(sheet, SheafPolyline{{{px + pw * 0.55, py}, {px + pw * 0.55, py + ph * 0.3}}},
                 kBrick, line * 3);
    SheafAddItem(sheet,
                 SheafPolyline{{{px + pw * 0.55, py + ph * 0.45}, {px + pw * 0.55, py + ph}}},
                 kBrick, line * 3);
    // As long as the gap is high, 0.45 - 0.3 = 0.15 of the plan, so the swing fits the opening.
    // Arc and door leaf both start from the gap's lower end.
    const double door = ph * 0.15;
    SheafAddItem(sheet, SheafArc{{px + pw * 0.55, py + ph * 0.3}, door, 0, 90}, kGrey, line);
    SheafAddItem(sheet,
                 SheafLine{{px + pw * 0.55, py + ph * 0.3}, {px + pw * 0.55 + door, py + ph * 0.3}},
                 kGrey, line);
    // A dimension line under the plan.
    const double dy = py - m * 1.2;
    SheafAddItem(sheet, SheafLine{{px, dy}, {px + pw, dy}}, kGrey, line);
    SheafAddItem(sheet, SheafLine{{px, dy - m * 0.3}, {px, dy + m * 0.3}}, kGrey, line);
    SheafAddItem(sheet, SheafLine{{px + pw, dy - m * 0.3}, {px + pw, dy + m * 0.3}}, kGrey, line);
    SheafAddItem(sheet, SheafText{{px + pw * 0.45, dy + m * 0.2}, m * 0.5, "Living  /  Kitchen"},
                 kGrey);

    // Markup: a revision cloud of arcs around the kitchen and a note.
    sheet.markup.color = {220, 0, 0};
    // Markup items are added without a colour or width; both are set once for the sheet's whole
    // markup.
    sheet.markup.penWidth = line * 2;
    const SheafPoint c{px + pw * 0.78, py + ph * 0.3};
    const double r = std::min(pw, ph) * 0.18;
    // Ten arcs at steps of 36 degrees close the circle. Neighbouring centres are about 0.62 r
    // apart and each arc has a radius of 0.32 r, so the bumps just overlap.
    for (int i = 0; i < 10; ++i) {
        // cos and sin need radians, while the arc's own angles stay in degrees. For i = 5 the
        // centre is at 180 degrees, left of c, and the arc's first angle is 120, so the bumps turn
        // with their place on the circle.
        const double a = i * 36.0 * 3.14159265358979 / 180.0;
        SheafAddMarkup(
            sheet,
            SheafArc{
                {c.x + r * std::cos(a), c.y + r * std::sin(a)}, r * 0.32, i * 36.0 - 60.0, 160});
    }
    SheafAddMarkup(sheet, SheafText{{c.x - r, c.y + r * 1.5}, m * 0.6, "Check window width"});
    SheafAddMarkup(sheet, SheafLine{{c.x - r * 0.2, c.y + r * 1.4}, {c.x, c.y + r * 0.9}});
    return sheet;
}

SheafDocument Uniform(double w, double h, std::int32_t units, const std::string& title,
                      std::size_t count) {
    SheafDocument doc;
    // Counted from 1, because the number is printed in the title block as "Sheet 1 of 3".
    for (std::size_t i = 1; i <= count; ++i)
        doc.sheets.push_back(DrawingSheet(w, h, units, title, i, count));
    return doc;
}

}  // namespace

std::vector<SheafSample> SheafMakeSamples() {
    std::vector<SheafSample> samples;
    // Takes the document by value and moves it on, so a caller may pass a temporary, a copy or a
    // moved local.
    auto add = [&](std::string name, SheafForm form, SheafDocument doc) {
        samples.push_back({std::move(name), form, std::move(doc)});
    };
    // One size per document, each units code, both forms.
    add("site-plan.sheaf", SheafForm::kBinary,
        Uniform(210, 297, kSheafUnitsMillimetres, "Site plan", 3));
    add("site-plan.sheafx", SheafForm::kText,
        Uniform(210, 297, kSheafUnitsMillimetres, "Site plan", 3));
    add("elevations-a3-landscape.sheaf", SheafForm::kBinary,
        Uniform(420, 297, kSheafUnitsMillimetres, "Elevations", 2));
    add("details-letter.sheafx", SheafForm::kText,
        Uniform(8.5, 11, kSheafUnitsInches, "Details", 4));
    add("tabloid-landscape.sheaf", SheafForm::kBinary,
        Uniform(17, 11, kSheafUnitsInches, "Wiring", 1));
    add("sections-a2-cm.sheafx", SheafForm::kText,
        Uniform(59.4, 42, kSheafUnitsCentimetres, "Sections", 2));
    add("survey-no-units.sheaf", SheafForm::kBinary,
        Uniform(400, 300, kSheafUnitsNone, "Survey", 2));

    // Mixed sizes: A4 portrait, A3 landscape, A4 landscape.
    SheafDocument mixed;
    mixed.sheets.push_back(DrawingSheet(210, 297, kSheafUnitsMillimetres, "Mixed set", 1, 3));
    mixed.sheets.push_back(DrawingSheet(420, 297, kSheafUnitsMillimetres, "Mixed set", 2, 3));
    mixed.sheets.push_back(DrawingSheet(297, 210, kSheafUnitsMillimetres, "Mixed set", 3, 3));
    // Passed as a copy, because the next line still needs the sheets for the text form and only
    // then gives them up.
    add("mixed-sizes.sheaf", SheafForm::kBinary, mixed);
    add("mixed-sizes.sheafx", SheafForm::kText, std::move(mixed));

    // A first sheet without paper: the page size comes from the second.
    SheafDocument cover;
    cover.sheets.push_back(DrawingSheet(297, 210, kSheafUnitsMillimetres, "Cover", 1, 2, false));
    cover.sheets.push_back(DrawingSheet(297, 210, kSheafUnitsMillimetres, "Cover", 2, 2));
    add("cover-without-paper.sheafx", SheafForm::kText, std::move(cover));
    // No sheet has paper at all.
    SheafDocument sketch;
    sketch.sheets.push_back(DrawingSheet(300, 200, kSheafUnitsNone, "Sketch", 1, 1, false));
    add("sketch-no-paper.sheaf", SheafForm::kBinary, std::move(sketch));

    // Many sheets.
    add("many-sheets.sheaf", SheafForm::kBinary,
        Uniform(297, 210, kSheafUnitsMillimetres, "Catalogue", 120));
    return samples;
}

// Stops at the first sample that cannot be saved; the files written before it stay in the folder.
// The file's name is put before the saver's message, since the message alone need not say which
// sample failed.
bool SheafWriteSamples(const std::filesystem::path& folder, std::string& error) {
    for (const SheafSample& sample : SheafMakeSamples()) {
        if (!SaveSheafFile(folder / sample.fileName, sample.document, sample.form, error)) {
            error = sample.fileName + ": " + error;
            return false;
        }
    }
    return true;
}
