// The text form: round trips, the bytes written, and what the reader refuses.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "native/sheaf/sheaf_test_documents.h"
#include "sheaf/sheaf_io.h"
#include "sheaf/sheaf_limits.h"

namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

SheafReadResult Read(const std::string& s) { return ReadSheafText(Bytes(s)); }

std::string Encode(const SheafDocument& doc) {
    const SheafWriteResult w = WriteSheafText(doc);
    EXPECT_TRUE(w.ok) << w.error;
    return {w.bytes.begin(), w.bytes.end()};
}

TEST(SheafText, RoundTripKeepsEveryValue) {
    SheafDocument doc = EveryShapeDocument();
    // Text the form must escape or would otherwise change: markup
    // characters, CR, tab, leading and trailing spaces, a character beyond
    // the basic plane.
    SheafAddItem(doc.sheets[1], SheafText{{1, 2}, 3, "  a\r\nb\tc ]]> &amp; \xF0\x9F\x93\x90  "},
                 {9, 9, 9});
    SheafAddItem(doc.sheets[1], SheafLine{{0.1, -0.0}, {1e-300, 1234567.125}}, {1, 1, 1}, 0.3);
    const std::string text = Encode(doc);
    const SheafReadResult r = Read(text);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.document, doc);
    EXPECT_EQ(Encode(r.document), text);
}

TEST(SheafText, WritesTheDocumentedShape) {
    SheafDocument doc;
    SheafSheet sheet;
    sheet.paper = SheafPaper{210, 297.5, kSheafUnitsMillimetres};
    SheafAddItem(sheet, SheafPolyline{{{0, 0}, {1.5, -2}}}, {255, 0, 16}, 0.25);
    SheafAddItem(sheet, SheafText{{1, 2}, 3, "a<b"}, {0, 0, 0});
    SheafAddMarkup(sheet, SheafArc{{5, 5}, 2, 0, 360});
    doc.sheets.push_back(sheet);
    EXPECT_EQ(Encode(doc),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<sheaf version=\"1\">\n"
              "  <sheet>\n"
              "    <paper first=\"210\" second=\"297.5\" units=\"1\"/>\n"
              "    <content>\n"
              "      <polyline points=\"0,0 1.5,-2\" color=\"#FF0010\" pen=\"0.25\"/>\n"
              "      <text x=\"1\" y=\"2\" height=\"3\" color=\"#000000\">a&lt;b</text>\n"
              "    </content>\n"
              "    <markup color=\"#FF0000\">\n"
              "      <arc cx=\"5\" cy=\"5\" r=\"2\" start=\"0\" sweep=\"360\"/>\n"
              "    </markup>\n"
              "  </sheet>\n"
              "</sheaf>\n");
}

TEST(SheafText, ReadsWhatOtherWritersMayWrite) {
    // Single quotes, a byte order mark, comments, no declaration, references,
    // no markup element, attributes in any order, white space around '='.
    const std::string text =
        "\xEF\xBB\xBF<!-- made by hand -->\n<sheaf version='1'>\n<sheet><paper units = \"0\" "
        "second=\"11\" first=\"8.5\"/><content><text color=\"#0a0B0c\" height=\"1e0\" x=\"0\" "
        "y=\"0\">&#65;&#x42;&quot;&apos;&gt;</text></content></sheet>\r\n</sheaf><!-- end -->\n";
    const SheafReadResult r = Read(text);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.document.sheets.size(), 1u);
    const SheafSheet& s = r.document.sheets[0];
    EXPECT_EQ(s.paper, (SheafPaper{8.5, 11, kSheafUnitsInches}));
    ASSERT_EQ(s.content.size(), 1u);
    EXPECT_EQ(std::get<SheafText>(s.content[0].shape).text, "AB\"'>");
    EXPECT_EQ(s.content[0].color, (SheafColor{10, 11, 12}));
    EXPECT_EQ(s.markup, SheafMarkup{});
}

struct Refused {
    const char* name;
    std::string text;
    const char* error;  // a part of the message
};

std::string Doc(const std::string& sheet) {
    return std::string("<sheaf version=\"1\"><sheet>") + sheet + "</sheet></sheaf>";
}

TEST(SheafText, RefusesDocumentsThatBreakTheSchema) {
    const Refused cases[] = {
        {"other root", "<html/>", "root element is not <sheaf>"},
        {"no version", "<sheaf><sheet/></sheaf>", "needs the attribute \"version\""},
        {"future version", "<sheaf version=\"2\"><sheet/></sheaf>", "unsupported version"},
        {"no sheets", "<sheaf version=\"1\"></sheaf>", "at least one sheet"},
        {"unknown element", Doc("<layer/>"), "<layer> is not allowed in <sheet>"},
        {"unknown attribute", Doc("<paper first=\"1\" second=\"1\" units=\"1\" dpi=\"3\"/>"),
         "unknown attribute \"dpi\""},
        {"two papers",
         Doc("<paper first=\"1\" second=\"1\" units=\"1\"/><paper first=\"1\" second=\"1\" "
             "units=\"1\"/>"),
         "more than one <paper>"},
        {"missing extent", Doc("<paper first=\"1\" units=\"1\"/>"), "\"second\""},
        {"NaN extent", Doc("<paper first=\"nan\" second=\"1\" units=\"1\"/>"), "malformed"},
        {"infinite extent", Doc("<paper first=\"inf\" second=\"1\" units=\"1\"/>"), "malformed"},
        {"overflowing extent", Doc("<paper first=\"1e999\" second=\"1\" units=\"1\"/>"),
         "malformed"},
        {"negative extent", Doc("<paper first=\"-210\" second=\"297\" units=\"1\"/>"),
         "not positive"},
        {"zero extent", Doc("<paper first=\"0\" second=\"297\" units=\"1\"/>"), "not positive"},
        {"huge extent", Doc("<paper first=\"1e7\" second=\"297\" units=\"1\"/>"), "larger than"},
        {"unknown units", Doc("<paper first=\"1\" second=\"1\" units=\"3\"/>"), "units code 3"},
        {"units with spaces", Doc("<paper first=\"1\" second=\"1\" units=\" 1\"/>"), "malformed"},
        {"number with plus", Doc("<paper first=\"+1\" second=\"1\" units=\"1\"/>"), "malformed"},
        {"bad colour",
         Doc("<content><line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" color=\"red\"/>"
             "</content>"),
         "malformed \"color\""},
        {"no colour", Doc("<content><line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/></content>"),
         "needs the attribute \"color\""},
        {"colour in markup",
         Doc("<markup color=\"#000000\"><line x1=\"0\" y1=\"0\" x2=\"1\" "
             "y2=\"1\" color=\"#000000\"/></markup>"),
         "unknown attribute \"color\""},
        {"negative pen", Doc("<markup color=\"#000000\" pen=\"-1\"/>"), "pen width"},
        {"one point", Doc("<content><polyline points=\"1,1\" color=\"#000000\"/></content>"),
         "at least 2 points"},
        {"bad points", Doc("<content><area points=\"1,1 2;2 3,3\" color=\"#000000\"/></content>"),
         "malformed \"points\""},
        {"zero radius",
         Doc("<content><arc cx=\"0\" cy=\"0\" r=\"0\" start=\"0\" sweep=\"90\" color=\"#000000\"/>"
             "</content>"),
         "positive radius"},
        {"text in a line",
         Doc("<content><line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" color=\"#000000\">x</line>"
             "</content>"),
         "unexpected text"},
        {"shape in a shape",
         Doc("<content><text x=\"0\" y=\"0\" height=\"1\" color=\"#000000\"><text/></text>"
             "</content>"),
         "not allowed here"},
        {"shape outside content", Doc("<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>"),
         "<line> is not allowed in <sheet>"},
        {"huge text",
         Doc("<content><text x=\"0\" y=\"0\" height=\"1\" color=\"#000000\">" +
             std::string(kSheafMaxTextBytes + 1, 'x') + "</text></content>"),
         "longer than 4096 bytes"},
        {"control character by reference",
         Doc("<content><text x=\"0\" y=\"0\" height=\"1\" color=\"#000000\">&#1;</text>"
             "</content>"),
         "names no XML character"},
    };
    for (const Refused& c : cases) {
        const SheafReadResult r = Read(c.text);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
        EXPECT_NE(r.error.find("line "), std::string::npos) << c.name << ": " << r.error;
        EXPECT_TRUE(r.document.sheets.empty()) << c.name;
    }
}

TEST(SheafText, TextLengthLimitHoldsFromBothSides) {
    SheafDocument doc;
    SheafSheet sheet;
    // Multi-byte characters: the limit counts bytes, not characters.
    std::string longest;
    while (longest.size() + 2 <= kSheafMaxTextBytes) longest += "\xC3\xA9";
    while (longest.size() < kSheafMaxTextBytes) longest += "e";
    SheafAddItem(sheet, SheafText{{0, 0}, 1, longest}, {0, 0, 0});
    doc.sheets.push_back(sheet);
    const SheafReadResult r = Read(Encode(doc));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(std::get<SheafText>(r.document.sheets[0].content[0].shape).text, longest);

    std::get<SheafText>(doc.sheets[0].content[0].shape).text += "e";
    EXPECT_FALSE(WriteSheafText(doc).ok);
    EXPECT_FALSE(WriteSheafBinary(doc).ok);
}

TEST(SheafText, SheetLimitHoldsFromBothSides) {
    std::string text = "<sheaf version=\"1\">";
    for (std::size_t i = 0; i < kSheafMaxSheets; ++i) text += "<sheet/>";
    const SheafReadResult atLimit = Read(text + "</sheaf>");
    ASSERT_TRUE(atLimit.ok) << atLimit.error;
    EXPECT_EQ(atLimit.document.sheets.size(), kSheafMaxSheets);
    const SheafReadResult over = Read(text + "<sheet/></sheaf>");
    EXPECT_FALSE(over.ok);
    EXPECT_NE(over.error.find("more than 10000 sheets"), std::string::npos) << over.error;

    SheafDocument doc = atLimit.document;
    EXPECT_TRUE(WriteSheafText(doc).ok);
    doc.sheets.emplace_back();
    EXPECT_FALSE(WriteSheafText(doc).ok);
}

}  // namespace

// Pieces joined by appending: GCC 12 at -O3 misreports a literal prepended to
// a temporary string as an overlapping copy.
std::string Cat(std::initializer_list<std::string_view> pieces) {
    std::string joined;
    for (std::string_view piece : pieces) joined += piece;
    return joined;
}

// A document may hold megabytes where a name or a value is expected; its
// error text, which goes into logs and message boxes, quotes at most 64
// characters of it.
TEST(SheafText, ErrorTextsQuoteAtMost64CharactersOfTheInput) {
    const std::string v64(64, 'v');
    std::string e65;
    for (int i = 0; i < 65; ++i) e65 += "\xC3\xA9";  // e with acute accent
    const std::string n64 = Cat({"n", std::string(63, 'a')});
    const std::string huge(30u << 20, 'v');
    const struct {
        const char* name;
        std::string text;
        std::string quoted;  // what the error must hold
    } cases[] = {
        {"version of 64", Cat({"<sheaf version=\"", v64, "\"><sheet/></sheaf>"}),
         Cat({"\"", v64, "\""})},
        {"version of 65", Cat({"<sheaf version=\"", v64, "w\"><sheet/></sheaf>"}),
         Cat({"\"", v64, "...\""})},
        {"version of 30 MiB", Cat({"<sheaf version=\"", huge, "\"/>"}), Cat({"\"", v64, "...\""})},
        {"characters of two bytes", Cat({"<sheaf version=\"", e65, "\"/>"}),
         Cat({"\"", std::string_view(e65).substr(0, 128), "...\""})},
        {"element name of 64", Doc(Cat({"<", n64, "/>"})), Cat({"<", n64, "> is not allowed"})},
        {"attribute name of 64", Doc(Cat({"<markup color=\"#000000\" ", n64, "=\"1\"/>"})),
         Cat({"unknown attribute \"", n64, "\""})},
        {"end tag", Cat({"<sheaf version=\"1\"><sheet></", n64, "></sheaf>"}),
         Cat({"</", n64, "> closes <sheet>"})},
    };
    for (const auto& c : cases) {
        const SheafReadResult r = Read(c.text);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.error.find(c.quoted), std::string::npos) << c.name << ": " << r.error;
        EXPECT_LT(r.error.size(), 200u) << c.name;
    }
}
