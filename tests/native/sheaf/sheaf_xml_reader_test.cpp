// The XML subset reader on its own: what it hands on, and the XML it refuses.
#include <gtest/gtest.h>

#include "sheaf/sheaf_error_text.h"
#include "sheaf/sheaf_xml_reader.h"

namespace {

// Writes every event as a line, so a test sees order and content at once.
class Trace : public ISheafXmlHandler {
  public:
    std::string StartElement(std::string_view name,
                             std::span<const SheafXmlAttribute> attributes) override {
        log += "<";
        log += name;
        for (const SheafXmlAttribute& a : attributes) {
            log += " ";
            log += a.name;
            log += "=[" + a.value + "]";
        }
        log += ">";
        return {};
    }
    std::string Text(std::string_view text) override {
        log += "{";
        log += text;
        log += "}";
        return {};
    }
    std::string EndElement(std::string_view name) override {
        log += "</";
        log += name;
        log += ">";
        return {};
    }
    std::string log;
};

std::string Parse(const std::string& s, Trace& trace, std::size_t depth = 16) {
    return SheafParseXml({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}, trace, depth);
}

TEST(SheafXmlReader, HandsOnElementsAttributesAndDecodedText) {
    Trace t;
    ASSERT_EQ(Parse("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>"
                    "<a x=\"1&amp;2\" y='a\tb\r\nc'>t&lt;&#x1F4D0;<b/>u\r\nv</a>",
                    t),
              "");
    EXPECT_EQ(t.log, "<a x=[1&2] y=[a b c]>{t<\xF0\x9F\x93\x90}<b></b>{u\nv}</a>");
}

TEST(SheafXmlReader, RefusesWhatTheSubsetLeavesOut) {
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"empty", "", "no root element"},
        {"only spaces", "  \n", "no root element"},
        {"doctype", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", "document type"},
        {"entity", "<a>&e;</a>", "unknown entity"},
        {"external entity", "<a>&#x;</a>", "malformed"},
        {"cdata", "<a><![CDATA[x]]></a>", "CDATA"},
        {"processing instruction", "<a><?php x?></a>", "processing instructions"},
        {"pi before root", "<?style x?><a/>", "processing instructions"},
        {"encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", "only UTF-8"},
        {"version", "<?xml version=\"1.1\"?><a/>", "version 1.0"},
        {"declaration order", "<?xml encoding=\"UTF-8\" version=\"1.0\"?><a/>",
         "declaration is malformed"},
        {"two roots", "<a/><b/>", "may follow the root"},
        {"text after root", "<a/>x", "may follow the root"},
        {"mismatched", "<a><b></a></b>", "</a> closes <b>"},
        {"end first", "</a>", "before any start tag"},
        {"unclosed", "<a><b>", "ends too early"},
        {"unclosed tag", "<a", "not closed"},
        {"duplicate attribute", "<a x=\"1\" x=\"2\"/>", "given twice"},
        {"unquoted", "<a x=1/>", "quoted"},
        {"glued attributes", "<a x=\"1\"y=\"2\"/>", "separated by white space"},
        {"lt in value", "<a x=\"<\"/>", "'<' is not allowed"},
        {"bare ampersand", "<a>a & b</a>", "reference"},
        {"cdata end in text", "<a>]]></a>", "\"]]>\""},
        {"double dash", "<a><!-- a -- b --></a>", "\"--\""},
        {"unclosed comment", "<a><!-- x", "not closed"},
        {"control character", std::string("<a>\x01</a>"), "control character"},
        {"nul", std::string("<a>\0</a>", 8), "control character"},
        {"bad utf-8", "<a>\xC3</a>", "UTF-8"},
        {"overlong utf-8", "<a>\xC0\xAF</a>", "UTF-8"},
        {"surrogate", "<a>\xED\xA0\x80</a>", "UTF-8"},
        {"non-character", "<a>\xEF\xBF\xBE</a>", "non-character"},
        {"surrogate reference", "<a>&#xD800;</a>", "no XML character"},
        {"nul reference", "<a>&#0;</a>", "no XML character"},
        {"beyond unicode", "<a>&#x110000;</a>", "no XML character"},
        {"long reference", "<a>&#000000000065;</a>", "not closed by"},
        {"non-ascii name", "<\xC3\xA9/>", "name is expected"},
        {"too many attributes",
         "<a a0=\"\" a1=\"\" a2=\"\" a3=\"\" a4=\"\" a5=\"\" a6=\"\" a7=\"\" a8=\"\" a9=\"\" "
         "b0=\"\" b1=\"\" b2=\"\" b3=\"\" b4=\"\" b5=\"\" b6=\"\"/>",
         "too many attributes"},
        {"long name", std::string("<") + std::string(65, 'n') + "/>", "too long"},
    };
    for (const auto& c : cases) {
        Trace t;
        const std::string error = Parse(c.text, t);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": \"" << error << "\"";
    }
}

TEST(SheafXmlReader, DepthLimitHoldsFromBothSides) {
    std::string atLimit;
    for (int i = 0; i < 16; ++i) atLimit += "<a>";
    for (int i = 0; i < 16; ++i) atLimit += "</a>";
    Trace t;
    EXPECT_EQ(Parse(atLimit, t), "");
    Trace u;
    EXPECT_NE(Parse(std::string("<a>") + atLimit + "</a>", u).find("nested too deeply"),
              std::string::npos);
    // A million open tags end at the limit, without recursion.
    Trace v;
    std::string deep;
    for (int i = 0; i < 1000000; ++i) deep += "<a>";
    EXPECT_NE(Parse(deep, v).find("nested too deeply"), std::string::npos);
}

TEST(SheafXmlReader, ErrorsNameTheLineAndTheHandlerCanStop) {
    Trace t;
    EXPECT_EQ(Parse("<a>\n\n<b x=\"1\" x=\"2\"/></a>", t).substr(0, 7), "line 3:");
    // A character the text may not hold, found before the parse begins.
    Trace c;
    EXPECT_EQ(Parse("<a>\n<b/>\n\x01</a>", c).substr(0, 7), "line 3:");

    class Stop : public Trace {
        std::string StartElement(std::string_view name,
                                 std::span<const SheafXmlAttribute>) override {
            return name == "b" ? "no b here" : "";
        }
    } stop;
    const std::string s = "<a>\n<b/></a>";
    EXPECT_EQ(SheafParseXml({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}, stop, 16),
              "line 2: no b here");
}

}  // namespace

TEST(SheafQuote, KeepsCharactersWholeAndStaysShortForAnyBytes) {
    EXPECT_EQ(SheafQuote(""), "\"\"");
    EXPECT_EQ(SheafQuote("abc", '<', '>'), "<abc>");
    // Four-byte characters: 64 of them whole, then the cut.
    std::string wide;
    for (int i = 0; i < 70; ++i) wide += "\xF0\x9F\x93\x90";
    std::string expected(1, '"');
    expected.append(wide, 0, 256);
    expected += "...\"";
    EXPECT_EQ(SheafQuote(wide), expected);
    // Stray continuation bytes are no characters, but still bound the piece.
    const std::string stray(100000, '\x80');
    EXPECT_LE(SheafQuote(stray).size(), 256u + 5u);
}
