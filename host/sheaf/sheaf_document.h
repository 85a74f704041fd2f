// The Sheaf document model: a document is a list of sheets; a sheet may have
// a paper (two extents and a units code) and holds drawable content in
// colours plus a markup layer drawn in one colour of its own.
//
// Coordinates are in the sheet's own units, origin at the lower left corner
// of the sheet, x to the right and y upwards. The first extent of a paper is
// its width along x, the second its height along y.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Units codes as the batch print module's unit words read them.
enum SheafUnits : std::int32_t {
    kSheafUnitsNone = -1,
    kSheafUnitsInches = 0,
    kSheafUnitsMillimetres = 1,
    kSheafUnitsCentimetres = 2,
};

struct SheafColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const SheafColor&, const SheafColor&) = default;
};

struct SheafPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const SheafPoint&, const SheafPoint&) = default;
};

struct SheafPaper {
    double firstExtent = 0;   // width, along x
    double secondExtent = 0;  // height, along y
    std::int32_t unitsCode = kSheafUnitsNone;
    friend bool operator==(const SheafPaper&, const SheafPaper&) = default;
};

struct SheafLine {
    SheafPoint from;
    SheafPoint to;
    friend bool operator==(const SheafLine&, const SheafLine&) = default;
};

struct SheafPolyline {
    std::vector<SheafPoint> points;  // at least two
    friend bool operator==(const SheafPolyline&, const SheafPolyline&) = default;
};

struct SheafRectangle {
    SheafPoint corner;          // any corner
    SheafPoint oppositeCorner;  // the diagonally opposite one
    friend bool operator==(const SheafRectangle&, const SheafRectangle&) = default;
};

// A circular arc, angles in degrees counter-clockwise from the x axis; a
// sweep of 360 draws a full circle.
struct SheafArc {
    SheafPoint centre;
    double radius = 0;
    double startAngle = 0;
    double sweepAngle = 0;
    friend bool operator==(const SheafArc&, const SheafArc&) = default;
};

// A closed polygon filled with the item's colour.
struct SheafFilledArea {
    std::vector<SheafPoint> outline;  // at least three
    friend bool operator==(const SheafFilledArea&, const SheafFilledArea&) = default;
};

// One line of text; `origin` is the left end of its baseline and `height`
// the character height, both in sheet units. The text is UTF-8.
struct SheafText {
    SheafPoint origin;
    double height = 0;
    std::string text;
    friend bool operator==(const SheafText&, const SheafText&) = default;
};

using SheafShape =
    std::variant<SheafLine, SheafPolyline, SheafRectangle, SheafArc, SheafFilledArea, SheafText>;

// A drawn item of the sheet. A pen width of 0 is the thinnest line the
// device draws.
struct SheafItem {
    SheafShape shape;
    SheafColor color;
    double penWidth = 0;
    friend bool operator==(const SheafItem&, const SheafItem&) = default;
};

// The markup layer: shapes drawn over the content, all in the layer's colour
// and pen width.
struct SheafMarkup {
    SheafColor color{255, 0, 0};
    double penWidth = 0;
    std::vector<SheafShape> shapes;
    friend bool operator==(const SheafMarkup&, const SheafMarkup&) = default;
};

struct SheafSheet {
    std::optional<SheafPaper> paper;
    std::vector<SheafItem> content;
    SheafMarkup markup;
    friend bool operator==(const SheafSheet&, const SheafSheet&) = default;
};

struct SheafDocument {
    std::vector<SheafSheet> sheets;
    friend bool operator==(const SheafDocument&, const SheafDocument&) = default;
};

// Appends an item to the content or a shape to the markup layer. Out of line
// on purpose: building these variants inline lets GCC 12 at -O3 report
// members of the other alternatives as uninitialised.
void SheafAddItem(SheafSheet& sheet, SheafShape shape, SheafColor color, double penWidth = 0);
void SheafAddMarkup(SheafSheet& sheet, SheafShape shape);
