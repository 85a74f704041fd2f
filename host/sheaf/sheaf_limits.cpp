/*
 * Checks a document and its parts against the format's limits and describes the first fault found;
 * an empty string means the part passed. The document check walks the sheets in order, hands each
 * paper, pen width and shape to its own check, puts the sheet number before their messages and
 * keeps running totals of items and points. Text is scanned as UTF-8 by hand, and the shape check
 * uses only whether that scan found a fault. No state is kept between calls.
 */
#include "sheaf/sheaf_limits.h"

#include <cmath>

namespace {

bool IsCoordinate(double v) { return std::isfinite(v) && std::fabs(v) <= kSheafMaxCoordinate; }
bool IsPoint(SheafPoint p) { return IsCoordinate(p.x) && IsCoordinate(p.y); }
// Zero is refused here, unlike for a pen width, where it is a valid value.
bool IsPositiveSize(double v) { return std::isfinite(v) && v > 0 && v <= kSheafMaxCoordinate; }

// Counts are checked before the points are walked, so an oversized list costs no scan. `what`
// opens each message, as in "a polyline needs at least 2 points".
std::string CheckPoints(const std::vector<SheafPoint>& points, std::size_t minimum,
                        const char* what) {
    if (points.size() < minimum)
        return std::string(what) + " needs at least " + std::to_string(minimum) + " points";
    if (points.size() > kSheafMaxPointsPerShape)
        return std::string(what) + " has more than " + std::to_string(kSheafMaxPointsPerShape) +
               " points";
    for (const SheafPoint& p : points)
        if (!IsPoint(p)) return std::string(what) + " has a point that is not a finite coordinate";
    return {};
}

// How a shape counts against the document's point limit; both readers count
// the same way as they go.
std::size_t PointCount(const SheafShape& shape) {
    if (const auto* p = std::get_if<SheafPolyline>(&shape)) return p->points.size();
    if (const auto* a = std::get_if<SheafFilledArea>(&shape)) return a->outline.size();
    if (std::holds_alternative<SheafText>(shape)) return 0;
    // Lines, rectangles and arcs count as two. A polyline of five points, a line and a text
    // together add 5 + 2 + 0 = 7.
    return 2;
}

}  // namespace

// Stops at the first fault. Each pass of the loop takes one whole character, so `i` stands on a
// lead byte whenever a pass begins.
SheafTextCheck SheafCheckText(std::string_view text) {
    SheafTextCheck check;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const auto fault = [&check](SheafTextFault what) {
        check.fault = what;
        return check;
    };
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // Counted before the checks, so at a fault `line` has advanced once for each line feed
        // before the faulty character. A carriage return alone does not count.
        if (c == '\n') ++check.line;
        if (c < 0x80) {
            // Tab, line feed and carriage return are the control characters XML 1.0 allows below
            // 0x20. A zero byte is refused, while 0x7F passes.
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return fault(SheafTextFault::kControlCharacter);
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t cp = 0;
        // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07u;
        } else {
            // A continuation byte without a lead byte lands here, as do 0xF5 and above, which
            // would lie beyond Unicode.
            return fault(SheafTextFault::kInvalidUtf8);
        }
        // `i` is below `n`, so the subtraction cannot wrap, and a sequence cut off by the end of
        // the text is refused before its missing bytes are read.
        if (n - i < length) return fault(SheafTextFault::kInvalidUtf8);
        for (std::size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0u) != 0x80u) return fault(SheafTextFault::kInvalidUtf8);
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (s[i + k] & 0x3Fu);
        }
        // Overlong forms, surrogates and values beyond Unicode.
        if ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return fault(SheafTextFault::kInvalidUtf8);
        // Both are well-formed UTF-8 but not allowed in XML 1.0, hence a fault of their own. Other
        // noncharacters, such as U+FDD0, pass.
        if (cp == 0xFFFE || cp == 0xFFFF) return fault(SheafTextFault::kNonCharacter);
        i += length;
    }
    return check;
}

bool SheafIsValidText(const std::string& text) {
    return SheafCheckText(text).fault == SheafTextFault::kNone;
}

std::string SheafValidatePaper(const SheafPaper& paper) {
    // This test has to come first: NaN compares false with everything and would slip through the
    // range tests below.
    if (!std::isfinite(paper.firstExtent) || !std::isfinite(paper.secondExtent))
        return "a paper extent is not a finite number";
    // Tested before the minimum, so zero and negative extents get this message and not the one
    // about being too small.
    if (paper.firstExtent <= 0 || paper.secondExtent <= 0) return "a paper extent is not positive";
    if (paper.firstExtent > kSheafMaxExtent || paper.secondExtent > kSheafMaxExtent)
        return "a paper extent is larger than " +
               std::to_string(static_cast<long>(kSheafMaxExtent));
    if (paper.firstExtent < kSheafMinExtent || paper.secondExtent < kSheafMinExtent)
        return "a paper extent is smaller than 0.001";
    // The code is a plain integer and can hold any value; -1, for no units, up to 2 are accepted.
    if (paper.unitsCode < kSheafUnitsNone || paper.unitsCode > kSheafUnitsCentimetres)
        return "unknown units code " + std::to_string(paper.unitsCode);
    return {};
}

std::string SheafValidatePenWidth(double penWidth) {
    if (!std::isfinite(penWidth) || penWidth < 0 || penWidth > kSheafMaxCoordinate)
        return "a pen width is not a finite number of zero or more";
    return {};
}

std::string SheafValidateShape(const SheafShape& shape) {
    // One overload for each alternative of the variant: a new shape without a matching one does
    // not compile.
    struct Visitor {
        std::string operator()(const SheafLine& l) const {
            return IsPoint(l.from) && IsPoint(l.to) ? "" : "a line has a point that is not finite";
        }
        std::string operator()(const SheafPolyline& p) const {
            return CheckPoints(p.points, 2, "a polyline");
        }
        std::string operator()(const SheafRectangle& r) const {
            return IsPoint(r.corner) && IsPoint(r.oppositeCorner)
                       ? ""
                       : "a rectangle has a corner that is not finite";
        }
        std::string operator()(const SheafArc& a) const {
            if (!IsPoint(a.centre) || !IsPositiveSize(a.radius))
                return "an arc needs a finite centre and a positive radius";
            // The two angles are limited separately, so a start of 360 with a sweep of 360 passes.
            // Negative and zero sweeps pass too.
            if (!std::isfinite(a.startAngle) || std::fabs(a.startAngle) > 360.0 ||
                !std::isfinite(a.sweepAngle) || std::fabs(a.sweepAngle) > 360.0)
                return "an arc's angles must lie between -360 and 360 degrees";
            return {};
        }
        std::string operator()(const SheafFilledArea& a) const {
            return CheckPoints(a.outline, 3, "a filled area");
        }
        std::string operator()(const SheafText& t) const {
            if (!IsPoint(t.origin) || !IsPositiveSize(t.height))
                return "a text needs a finite origin and a positive height";
            // The length goes first, so an overlong text is refused without being scanned.
            if (t.text.size() > kSheafMaxTextBytes)
                return "a text is longer than " + std::to_string(kSheafMaxTextBytes) + " bytes";
            if (!SheafIsValidText(t.text))
                return "a text is not valid UTF-8 or holds a control character";
            return {};
        }
    };
    return std::visit(Visitor{}, shape);
}

std::string SheafValidateDocument(const SheafDocument& document) {
    if (document.sheets.empty()) return "a document needs at least one sheet";
    if (document.sheets.size() > kSheafMaxSheets)
        return "more than " + std::to_string(kSheafMaxSheets) + " sheets";
    std::size_t items = 0;
    std::size_t points = 0;
    for (std::size_t s = 0; s < document.sheets.size(); ++s) {
        const SheafSheet& sheet = document.sheets[s];
        // Messages count sheets from 1, while the index starts at 0.
        const std::string where = "sheet " + std::to_string(s + 1) + ": ";
        if (sheet.paper) {
            if (std::string e = SheafValidatePaper(*sheet.paper); !e.empty()) return where + e;
        }
        // Content and markup are each held to the limit on their own, so one sheet may carry up to
        // twice that number in all.
        if (sheet.content.size() > kSheafMaxItemsPerSheet ||
            sheet.markup.shapes.size() > kSheafMaxItemsPerSheet)
            return where + "more than " + std::to_string(kSheafMaxItemsPerSheet) + " items";
        if (std::string e = SheafValidatePenWidth(sheet.markup.penWidth); !e.empty())
            return where + "markup: " + e;
        for (const SheafItem& item : sheet.content) {
            if (std::string e = SheafValidateShape(item.shape); !e.empty()) return where + e;
            if (std::string e = SheafValidatePenWidth(item.penWidth); !e.empty()) return where + e;
            // Added only after the shape has passed, so its own point limit already bounds what
            // one shape can add.
            points += PointCount(item.shape);
        }
        for (const SheafShape& shape : sheet.markup.shapes) {
            if (std::string e = SheafValidateShape(shape); !e.empty())
                return where + "markup: " + e;
            points += PointCount(shape);
        }
        // The totals run across sheets and are compared after each one, so a document over a limit
        // is refused without walking the sheets that follow.
        items += sheet.content.size() + sheet.markup.shapes.size();
        if (items > kSheafMaxItemsPerDocument)
            return "more than " + std::to_string(kSheafMaxItemsPerDocument) + " items in all";
        if (points > kSheafMaxPointsPerDocument)
            return "more than " + std::to_string(kSheafMaxPointsPerDocument) + " points in all";
    }
    return {};
}
