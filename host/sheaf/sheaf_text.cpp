// The text form: XML read by our own strict reader and written by hand.
//
//   <sheaf version="1">
//     <sheet>
//       <paper first="297" second="210" units="1"/>
//       <content>
//         <line x1=".." y1=".." x2=".." y2=".." color="#RRGGBB" pen=".."/>
//         <polyline points="x,y x,y .." color=".."/>   <area points=".." color=".."/>
//         <rect x1 y1 x2 y2 ../>  <arc cx cy r start sweep ../>
//         <text x=".." y=".." height=".." color="..">characters</text>
//       </content>
//       <markup color="#FF0000" pen="0.5"> the same shapes, without colour or pen </markup>
//     </sheet>
//   </sheaf>
#include <charconv>
#include <cmath>
#include <optional>

#include "sheaf/sheaf_error_text.h"
#include "sheaf/sheaf_io.h"
#include "sheaf/sheaf_limits.h"
#include "sheaf/sheaf_xml_reader.h"

namespace {

// ---- reading

// "<name>" of an element of the input.
std::string Tag(std::string_view name) { return SheafQuote(name, '<', '>'); }

// Where the reader stands in the element nesting. Start tags move inward and end tags move back
// out. Paper and shapes take no child elements, and after the root has closed no further element
// is accepted.
enum class Place { kTop, kDocument, kSheet, kPaper, kContent, kMarkup, kShape, kDone };

// Accepts a number only if it uses up the whole text, so "1.5mm" and " 1" give nothing. from_chars
// does not depend on the locale, but it can read "inf" and "nan", which the isfinite test turns
// away.
std::optional<double> ParseNumber(std::string_view text) {
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
    if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A value outside 32 bits is reported through ec and gives nothing rather than wrapping.
std::optional<std::int32_t> ParseInteger(std::string_view text) {
    std::int32_t v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return v;
}

// Takes exactly "#" and six hexadecimal digits, in either case.
std::optional<SheafColor> ParseColor(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::uint8_t parts[3];
    for (int i = 0; i < 3; ++i) {
        unsigned v = 0;
        const char* first = text.data() + 1 + 2 * i;
        const auto [ptr, ec] = std::from_chars(first, first + 2, v, 16);
        // Parsing stops at the first character that is not a digit, so "1G" would pass as 1
        // without the test on ptr.
        if (ec != std::errc() || ptr != first + 2) return std::nullopt;
        parts[i] = static_cast<std::uint8_t>(v);
    }
    return SheafColor{parts[0], parts[1], parts[2]};
}

// The attributes of one element, each taken at most once; whatever is left
// untaken at the end is an unknown attribute.
class Attributes {
  public:
    // Keeps views of the name and the attributes, so an object may not outlive the StartElement
    // call they were passed to.
    Attributes(std::string_view element, std::span<const SheafXmlAttribute> attributes)
        : element_(element), attributes_(attributes), taken_(attributes.size(), false) {}

    // Marks the first match only. If a name came twice, the second entry would stay untaken and
    // Unknown would report it.
    const std::string* Find(std::string_view name) {
        for (std::size_t i = 0; i < attributes_.size(); ++i)
            if (attributes_[i].name == name) {
                taken_[i] = true;
                return &attributes_[i].value;
            }
        return nullptr;
    }
    // Returns 0 for a missing or malformed attribute, so callers have to go by error and not by
    // the value.
    double Number(std::string_view name, std::string& error) {
        const std::string* v = Find(name);
        if (!v) return Missing(name, error), 0;
        return NumberOf(name, *v, error);
    }
    // The fallback stands in for an absent attribute only; one that is present but malformed is
    // still an error.
    double OptionalNumber(std::string_view name, double fallback, std::string& error) {
        const std::string* v = Find(name);
        return v ? NumberOf(name, *v, error) : fallback;
    }
    std::int32_t Integer(std::string_view name, std::string& error) {
        const std::string* v = Find(name);
        if (!v) return Missing(name, error), 0;
        const std::optional<std::int32_t> n = ParseInteger(*v);
        if (!n) return Bad(name, error), 0;
        return *n;
    }
    SheafColor Color(std::string& error) {
        const std::string* v = Find("color");
        if (!v) return Missing("color", error), SheafColor{};
        const std::optional<SheafColor> c = ParseColor(*v);
        if (!c) return Bad("color", error), SheafColor{};
        return *c;
    }
    SheafPoint Point(std::string_view x, std::string_view y, std::string& error) {
        // Reading x first means that when both coordinates are faulty the message names x.
        const double px = Number(x, error);
        return {px, Number(y, error)};
    }
    // "x,y x,y ..." with a bound on the count before anything is kept.
    void Points(std::vector<SheafPoint>& out, std::size_t& documentPoints, std::string& error) {
        const std::string* v = Find("points");
        if (!v) return Missing("points", error);
        std::string_view rest = *v;
        for (;;) {
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            if (rest.empty()) break;
            const std::size_t space = rest.find(' ');
            const std::string_view pair = rest.substr(0, space);
            // The remainder starts with the space just found, and the top of the loop strips it
            // along with any others. "0,0  10,5" therefore gives two points despite its double
            // space, and leading or trailing spaces are harmless.
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space);
            const std::size_t comma = pair.find(',');
            const std::optional<double> x =
                comma == std::string_view::npos ? std::nullopt : ParseNumber(pair.substr(0, comma));
            // Everything after the first comma has to be one number, so "1,2,3" fails on "2,3".
            const std::optional<double> y = comma == std::string_view::npos
                                                ? std::nullopt
                                                : ParseNumber(pair.substr(comma + 1));
            if (!x || !y) return Bad("points", error);
            if (out.size() >= kSheafMaxPointsPerShape) {
                error = Tag(element_) + " has more than " +
                        std::to_string(kSheafMaxPointsPerShape) + " points";
                return;
            }
            // The caller's running total goes up with every point, so a long shape is stopped in
            // the middle once the document's allowance is used up.
            if (++documentPoints > kSheafMaxPointsPerDocument) {
                error =
                    "more than " + std::to_string(kSheafMaxPointsPerDocument) + " points in all";
                return;
            }
            out.push_back({*x, *y});
        }
    }
    // Gives a true answer only after all reads for the element are done, since each Find marks
    // what it took.
    std::string Unknown() const {
        for (std::size_t i = 0; i < attributes_.size(); ++i)
            if (!taken_[i])
                return Tag(element_) + " has an unknown attribute " +
                       SheafQuote(attributes_[i].name);
        return {};
    }

  private:
    // Shared by the required and the optional reads, so both report a malformed number in the same
    // words.
    double NumberOf(std::string_view name, const std::string& value, std::string& error) const {
        const std::optional<double> n = ParseNumber(value);
        if (!n) return Bad(name, error), 0;
        return *n;
    }
    void Missing(std::string_view name, std::string& error) const {
        // An earlier message is kept. Callers can therefore read several attributes in a row and
        // test error once, and the first fault is the one reported.
        if (error.empty())
            error = Tag(element_) + " needs the attribute \"" + std::string(name) + "\"";
    }
    void Bad(std::string_view name, std::string& error) const {
        if (error.empty()) error = Tag(element_) + " has a malformed \"" + std::string(name) + "\"";
    }

    std::string_view element_;
    std::span<const SheafXmlAttribute> attributes_;
    std::vector<bool> taken_;
};

// Builds the document from the XML reader's callbacks. The place reached so far decides what a
// start tag means and where an end tag leads. Each callback returns an empty text to go on, or a
// message that says what is wrong.
class DocumentBuilder : public ISheafXmlHandler {
  public:
    // Filled as elements arrive, so it can hold a partly read sheet; ReadSheafText takes it only
    // after the whole input has parsed.
    SheafDocument document;

    std::string StartElement(std::string_view name,
                             std::span<const SheafXmlAttribute> attributes) override {
        Attributes a(name, attributes);
        std::string error;
        switch (place_) {
            case Place::kTop:
                if (name != "sheaf") return "the root element is not <sheaf>";
                // The version is compared as text, so "1.0" is refused as well.
                if (const std::string* v = a.Find("version"); !v || *v != "1")
                    return v ? "unsupported version " + SheafQuote(*v)
                             : "<sheaf> needs the attribute \"version\"";
                place_ = Place::kDocument;
                break;
            case Place::kDocument:
                if (name != "sheet") return Tag(name) + " is not allowed in <sheaf>";
                if (document.sheets.size() >= kSheafMaxSheets)
                    return "more than " + std::to_string(kSheafMaxSheets) + " sheets";
                document.sheets.emplace_back();
                // These flags belong to the sheet being read; without the reset, a second sheet
                // could not have its own paper, content or markup.
                seenPaper_ = seenContent_ = seenMarkup_ = false;
                place_ = Place::kSheet;
                break;
            case Place::kSheet:
                // The three parts of a sheet may come in any order and each may be left out, but
                // none may come twice.
                if (name == "paper") {
                    if (seenPaper_) return "a sheet has more than one <paper>";
                    seenPaper_ = true;
                    SheafPaper paper;
                    paper.firstExtent = a.Number("first", error);
                    paper.secondExtent = a.Number("second", error);
                    paper.unitsCode = a.Integer("units", error);
                    // Checked only when all three attributes could be read. Otherwise the check
                    // would run on the zeros that stand in for faulty values and hide the real
                    // message.
                    if (error.empty()) error = SheafValidatePaper(paper);
                    Sheet().paper = paper;
                    place_ = Place::kPaper;
                } else if (name == "content") {
                    if (seenContent_) return "a sheet has more than one <content>";
                    seenContent_ = true;
                    place_ = Place::kContent;
                } else if (name == "markup") {
                    if (seenMarkup_) return "a sheet has more than one <markup>";
                    seenMarkup_ = true;
                    Sheet().markup.color = a.Color(error);
                    Sheet().markup.penWidth = a.OptionalNumber("pen", 0, error);
                    if (error.empty()) error = SheafValidatePenWidth(Sheet().markup.penWidth);
                    place_ = Place::kMarkup;
                } else {
                    return Tag(name) + " is not allowed in <sheet>";
                }
                break;
            case Place::kContent:
            case Place::kMarkup:
                error = StartShape(name, a);
                break;
            case Place::kPaper:
            case Place::kShape:
            case Place::kDone:
                return Tag(name) + " is not allowed here";
        }
        // Has to follow the branches above, which mark the attributes they know. A sheet or
        // content element reads none, so any attribute on it is an error.
        if (error.empty()) error = a.Unknown();
        return error;
    }

    std::string Text(std::string_view text) override {
        if (place_ == Place::kShape && inText_) {
            // Characters are joined across calls, so the limit is tested on the sum, before
            // anything is appended.
            if (text_.size() + text.size() > kSheafMaxTextBytes)
                return "a text is longer than " + std::to_string(kSheafMaxTextBytes) + " bytes";
            text_ += text;
            return {};
        }
        // Outside a text shape only layout white space may stand between elements; other
        // characters are an error rather than silently dropped.
        for (char c : text)
            if (c != ' ' && c != '\t' && c != '\n') return "unexpected text";
        return {};
    }

    // The element's name is not looked at: the current place alone says what is closing, which
    // relies on start and end tags being paired.
    std::string EndElement(std::string_view) override {
        switch (place_) {
            case Place::kDocument:
                if (document.sheets.empty()) return "a document needs at least one sheet";
                place_ = Place::kDone;
                break;
            case Place::kSheet:
                place_ = Place::kDocument;
                break;
            case Place::kPaper:
            case Place::kContent:
            case Place::kMarkup:
                place_ = Place::kSheet;
                break;
            case Place::kShape:
                return EndShape();
            case Place::kTop:
            case Place::kDone:
                break;
        }
        return {};
    }

  private:
    // Needs at least one sheet, since back() on an empty vector is undefined. The places inside a
    // sheet are entered only after one has been added.
    SheafSheet& Sheet() { return document.sheets.back(); }

    std::string StartShape(std::string_view name, Attributes& a) {
        std::string error;
        SheafSheet& sheet = Sheet();
        const bool inMarkup = place_ == Place::kMarkup;
        // Content and markup are each measured against the limit per sheet, while items_ below
        // counts both together over the whole document.
        if ((inMarkup ? sheet.markup.shapes.size() : sheet.content.size()) >=
            kSheafMaxItemsPerSheet)
            return "more than " + std::to_string(kSheafMaxItemsPerSheet) + " items in a sheet";
        if (++items_ > kSheafMaxItemsPerDocument)
            return "more than " + std::to_string(kSheafMaxItemsPerDocument) + " items in all";
        inText_ = false;
        if (name == "line") {
            // Braced initialisers are evaluated from left to right, so a fault in the first point
            // is reported before one in the second.
            shape_ = SheafLine{a.Point("x1", "y1", error), a.Point("x2", "y2", error)};
            points_ += 2;
        } else if (name == "rect") {
            shape_ = SheafRectangle{a.Point("x1", "y1", error), a.Point("x2", "y2", error)};
            points_ += 2;
        } else if (name == "arc") {
            SheafArc arc;
            arc.centre = a.Point("cx", "cy", error);
            arc.radius = a.Number("r", error);
            arc.startAngle = a.Number("start", error);
            arc.sweepAngle = a.Number("sweep", error);
            shape_ = arc;
            // An arc counts as two points towards the document's limit, as a line or rectangle
            // does; a text adds none.
            points_ += 2;
        } else if (name == "polyline") {
            SheafPolyline p;
            a.Points(p.points, points_, error);
            shape_ = std::move(p);
        } else if (name == "area") {
            SheafFilledArea f;
            a.Points(f.outline, points_, error);
            shape_ = std::move(f);
        } else if (name == "text") {
            SheafText t;
            t.origin = a.Point("x", "y", error);
            t.height = a.Number("height", error);
            shape_ = std::move(t);
            // From here until the end tag, Text collects characters for this shape instead of
            // refusing them.
            inText_ = true;
            text_.clear();
        } else {
            return Tag(name) + " is not a shape";
        }
        // Covers the shapes with a fixed count; polylines and areas are already stopped inside
        // Points.
        if (points_ > kSheafMaxPointsPerDocument)
            return "more than " + std::to_string(kSheafMaxPointsPerDocument) + " points in all";
        // Markup shapes take colour and pen from their layer. Neither attribute is read for them,
        // so one that is present stays untaken and is reported as unknown.
        if (!inMarkup) {
            color_ = a.Color(error);
            pen_ = a.OptionalNumber("pen", 0, error);
            if (error.empty()) error = SheafValidatePenWidth(pen_);
        }
        // The next line overwrites the place, so the layer is remembered here for EndShape to
        // return to.
        shapeInMarkup_ = inMarkup;
        place_ = Place::kShape;
        return error;
    }

    // Completes and checks the shape at its end tag, because a text's characters are not known
    // before then. Only a shape that passes is added to the sheet.
    std::string EndShape() {
        if (inText_) std::get<SheafText>(shape_).text = std::move(text_);
        // The string may just have been moved from, and clearing it gives it a known state again.
        text_.clear();
        inText_ = false;
        if (std::string e = SheafValidateShape(shape_); !e.empty()) return e;
        if (shapeInMarkup_) {
            SheafAddMarkup(Sheet(), std::move(shape_));
            place_ = Place::kMarkup;
        } else {
            SheafAddItem(Sheet(), std::move(shape_), color_, pen_);
            place_ = Place::kContent;
        }
        return {};
    }

    Place place_ = Place::kTop;
    bool seenPaper_ = false;
    bool seenContent_ = false;
    bool seenMarkup_ = false;
    SheafShape shape_;
    SheafColor color_;
    double pen_ = 0;
    bool shapeInMarkup_ = false;
    bool inText_ = false;
    std::string text_;
    // These two totals run over the whole document and are not reset for a new sheet.
    std::size_t items_ = 0;
    std::size_t points_ = 0;
};

// ---- writing

class XmlWriter {
  public:
    void Raw(std::string_view s) { out_.append(s); }
    void Number(double v) {
        // Without a format or precision, to_chars writes the shortest decimal that reads back as
        // the same double, so 0.1 stays "0.1". That form takes at most 24 characters, which fits
        // the buffer.
        char buffer[32];
        const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof(buffer), v);
        out_.append(buffer, ec == std::errc() ? ptr : buffer);
    }
    void Attribute(std::string_view name, double v) {
        Raw(" ");
        Raw(name);
        Raw("=\"");
        Number(v);
        Raw("\"");
    }
    void Attribute(std::string_view name, SheafColor c) {
        static const char kHex[] = "0123456789ABCDEF";
        // The high four bits come first: 165 gives 10 and 5, written "A5". The array has no
        // terminating zero, so its length is passed along below.
        const char text[] = {'#',
                             kHex[c.red >> 4],
                             kHex[c.red & 15],
                             kHex[c.green >> 4],
                             kHex[c.green & 15],
                             kHex[c.blue >> 4],
                             kHex[c.blue & 15]};
        Raw(" ");
        Raw(name);
        Raw("=\"");
        Raw({text, sizeof(text)});
        Raw("\"");
    }
    void Points(const std::vector<SheafPoint>& points) {
        Raw(" points=\"");
        for (std::size_t i = 0; i < points.size(); ++i) {
            // A space goes between points only, which gives the "x,y x,y" form that the reader's
            // Points splits.
            if (i) Raw(" ");
            Number(points[i].x);
            Raw(",");
            Number(points[i].y);
        }
        Raw("\"");
    }
    // Character data; CR would read back as LF, so it goes as a reference.
    void Text(std::string_view s) {
        // Working byte by byte keeps UTF-8 intact: all bytes of a multi-byte character are 0x80 or
        // above, so none matches a case here.
        for (char c : s) {
            switch (c) {
                case '&':
                    Raw("&amp;");
                    break;
                case '<':
                    Raw("&lt;");
                    break;
                case '>':
                    Raw("&gt;");
                    break;
                case '\r':
                    Raw("&#13;");
                    break;
                default:
                    out_ += c;
            }
        }
    }
    std::string& Data() { return out_; }

  private:
    std::string out_;
};

void WriteShape(XmlWriter& w, const SheafShape& shape, const SheafItem* item) {
    auto colorAndPen = [&] {
        // A null item means a markup shape. Writing a colour or pen for it would make the reader
        // refuse the file, as it knows neither attribute there.
        if (!item) return;
        w.Attribute("color", item->color);
        // A pen width of 0 is left out, and the reader's fallback of 0 restores it.
        if (item->penWidth != 0) w.Attribute("pen", item->penWidth);
    };
    w.Raw("      <");
    if (const auto* l = std::get_if<SheafLine>(&shape)) {
        w.Raw("line");
        w.Attribute("x1", l->from.x);
        w.Attribute("y1", l->from.y);
        w.Attribute("x2", l->to.x);
        w.Attribute("y2", l->to.y);
    } else if (const auto* p = std::get_if<SheafPolyline>(&shape)) {
        w.Raw("polyline");
        w.Points(p->points);
    } else if (const auto* r = std::get_if<SheafRectangle>(&shape)) {
        w.Raw("rect");
        w.Attribute("x1", r->corner.x);
        w.Attribute("y1", r->corner.y);
        w.Attribute("x2", r->oppositeCorner.x);
        w.Attribute("y2", r->oppositeCorner.y);
    } else if (const auto* a = std::get_if<SheafArc>(&shape)) {
        w.Raw("arc");
        w.Attribute("cx", a->centre.x);
        w.Attribute("cy", a->centre.y);
        w.Attribute("r", a->radius);
        w.Attribute("start", a->startAngle);
        w.Attribute("sweep", a->sweepAngle);
    } else if (const auto* f = std::get_if<SheafFilledArea>(&shape)) {
        w.Raw("area");
        w.Points(f->outline);
    } else {
        // Whatever is not matched above has to be a text. A new shape type without its own branch
        // would make std::get throw here.
        const auto& t = std::get<SheafText>(shape);
        w.Raw("text");
        w.Attribute("x", t.origin.x);
        w.Attribute("y", t.origin.y);
        w.Attribute("height", t.height);
        colorAndPen();
        // No line break or indentation may follow, because white space inside this element would
        // be read back as part of the text.
        w.Raw(">");
        w.Text(t.text);
        w.Raw("</text>\n");
        return;
    }
    colorAndPen();
    w.Raw("/>\n");
}

}  // namespace

SheafReadResult ReadSheafText(std::span<const std::uint8_t> bytes) {
    SheafReadResult result;
    if (bytes.size() > kSheafMaxFileBytes) {
        result.error = "the file is larger than the file size limit";
        return result;
    }
    DocumentBuilder builder;
    result.error = SheafParseXml(bytes, builder, kSheafMaxXmlDepth);
    if (!result.error.empty()) return result;
    // The document is handed over only on success; after an error the result keeps its default
    // one.
    result.document = std::move(builder.document);
    result.ok = true;
    return result;
}

SheafWriteResult WriteSheafText(const SheafDocument& document) {
    SheafWriteResult result;
    // Checking first means the code below can write values without testing them, and control
    // characters that XML cannot carry do not reach the output.
    result.error = SheafValidateDocument(document);
    if (!result.error.empty()) return result;
    XmlWriter w;
    w.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sheaf version=\"1\">\n");
    for (const SheafSheet& sheet : document.sheets) {
        w.Raw("  <sheet>\n");
        if (sheet.paper) {
            w.Raw("    <paper");
            w.Attribute("first", sheet.paper->firstExtent);
            w.Attribute("second", sheet.paper->secondExtent);
            w.Raw(" units=\"" + std::to_string(sheet.paper->unitsCode) + "\"/>\n");
        }
        // An empty content element is left out; the reader then leaves the sheet's content empty,
        // which is the same document.
        if (!sheet.content.empty()) {
            w.Raw("    <content>\n");
            for (const SheafItem& item : sheet.content) WriteShape(w, item.shape, &item);
            w.Raw("    </content>\n");
        }
        // Written even without shapes, since the layer's colour and pen width would otherwise be
        // lost.
        w.Raw("    <markup");
        w.Attribute("color", sheet.markup.color);
        if (sheet.markup.penWidth != 0) w.Attribute("pen", sheet.markup.penWidth);
        if (sheet.markup.shapes.empty()) {
            w.Raw("/>\n");
        } else {
            w.Raw(">\n");
            for (const SheafShape& shape : sheet.markup.shapes) WriteShape(w, shape, nullptr);
            w.Raw("    </markup>\n");
        }
        w.Raw("  </sheet>\n");
    }
    w.Raw("</sheaf>\n");
    // The size is known only once everything is written, because numbers vary in length and
    // escapes grow the text: "<" takes four bytes. The reader refuses files above the same limit.
    if (w.Data().size() > kSheafMaxFileBytes) {
        result.error = "the document is larger than the file size limit";
        return result;
    }
    result.bytes.assign(w.Data().begin(), w.Data().end());
    result.ok = true;
    return result;
}
