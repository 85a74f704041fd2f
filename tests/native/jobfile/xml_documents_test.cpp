// The XML document seam of this tree (MSXML under Wine, libxml2 natively).
#include <gtest/gtest.h>

#include "native/jobfile/xml_documents_under_test.h"
#include "platform/xml_serializer.h"

namespace {

// Writing goes through the shared serializer in both trees.
TEST(XmlSerializerTest, WritesElementsAndAttributesInOrderOnOneLine) {
    CXmlSerializer out;
    out.StartElement(L"configuration_file");
    out.StartElement(L"Sheaf_File");
    // The names z, a, m, e are out of alphabetical order on purpose, so a serializer that sorted
    // them would fail. The apostrophe stays as it is because values are enclosed in double quotes.
    EXPECT_TRUE(out.Attribute(L"z", L"1 & <2> \"3\" '4'"));
    EXPECT_TRUE(out.Attribute(L"a", L"tab\tlf\ncr\r"));
    EXPECT_TRUE(out.Attribute(L"m", L"\u00DC\u56F3"));
    EXPECT_TRUE(out.Attribute(L"e", L""));
    out.EndElement();
    out.StartElement(L"Sheaf_File");
    // Closed without any content, so it must come out in the short form with a slash.
    out.EndElement();
    out.EndElement();
    const std::optional<std::string> bytes = out.Finish();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes,
              "<configuration_file><Sheaf_File z=\"1 &amp; &lt;2&gt; &quot;3&quot; '4'\" "
              "a=\"tab&#9;lf&#10;cr&#13;\" m=\"\xC3\x9C\xE5\x9B\xB3\" e=\"\"/>"
              "<Sheaf_File/></configuration_file>\n");
}

// Escapes and characters of several bytes make the text longer than the
// value; a long run of them must come out whole.
TEST(XmlSerializerTest, LongValuesThatGrowWhenEncodedComeOutWhole) {
    // Each round adds 17 bytes of output: 5 for the ampersand, 2 and 4 for the two characters
    // outside ASCII, 1 for the letter and 5 for the line feed. That makes 85000 bytes, far more
    // than the number of characters passed in.
    std::wstring value;
    std::string expected = "<r v=\"";
    for (int i = 0; i < 5000; ++i) {
        value += L"&\u00DC\U0001D11Ea\n";
        // The literal is split before the a, because a is a hexadecimal digit and would otherwise
        // be taken as part of the escape \x9E.
        expected +=
            "&amp;\xC3\x9C\xF0\x9D\x84\x9E"
            "a&#10;";
    }
    expected += "\"/>\n";
    CXmlSerializer out;
    out.StartElement(L"r");
    EXPECT_TRUE(out.Attribute(L"v", value));
    out.EndElement();
    EXPECT_EQ(out.Finish(), expected);
}

// Finish gives no text unless exactly one root was opened and closed again. No element at all, a
// second root and an element still open are each refused.
TEST(XmlSerializerTest, OnlyOneWellNestedRootCanBeFinished) {
    CXmlSerializer empty;
    EXPECT_FALSE(empty.Finish());

    CXmlSerializer second;
    second.StartElement(L"configuration_file");
    second.EndElement();
    second.StartElement(L"second");
    second.EndElement();
    EXPECT_FALSE(second.Finish());

    CXmlSerializer open;
    open.StartElement(L"r");
    EXPECT_FALSE(open.Finish());

    CXmlSerializer late;
    late.StartElement(L"r");
    late.StartElement(L"e");
    late.EndElement();
    // Once a child has been written the start tag of the parent is closed, so no attribute can be
    // added to it. The refusal also lasts: the nesting is correct at the end, and Finish still
    // gives nothing.
    EXPECT_FALSE(late.Attribute(L"after", L"child"));
    late.EndElement();
    EXPECT_FALSE(late.Finish());
}

TEST(XmlSerializerTest, AValueXmlCannotCarrySpoilsTheOutput) {
    // A control character, a null character, the noncharacter U+FFFF and half a surrogate pair.
    // The null is built by count, since a string made from a plain literal would end before it.
    const std::wstring badValues[] = {std::wstring(L"a\x01z"), std::wstring(1, L'\0'),
                                      std::wstring(L"\xFFFF"),
                                      std::wstring(1, static_cast<wchar_t>(0xD800))};
    for (const std::wstring& bad : badValues) {
        // Each bad text is tried as a value and as part of a name, after a valid attribute of the
        // same element.
        for (const bool asName : {false, true}) {
            CXmlSerializer out;
            out.StartElement(L"r");
            out.StartElement(L"e");
            EXPECT_TRUE(out.Attribute(L"good", L"x"));
            EXPECT_FALSE(asName ? out.Attribute(L"n" + bad, L"x") : out.Attribute(L"bad", bad));
            out.EndElement();
            out.EndElement();
            // A caller that ignores the result of Attribute still gets no output, because one
            // refused attribute spoils the whole document.
            EXPECT_FALSE(out.Finish());
        }
    }
    // An empty attribute name is refused in the same lasting way, although an empty value is
    // allowed.
    CXmlSerializer unnamed;
    unnamed.StartElement(L"r");
    EXPECT_FALSE(unnamed.Attribute(L"", L"x"));
    unnamed.EndElement();
    EXPECT_FALSE(unnamed.Finish());
}

// The value of the attribute name of element, or nullopt when it has none.
std::optional<std::wstring> AttributeOf(IXmlElement& element, std::wstring_view name) {
    const std::wstring_view names[] = {name};
    std::wstring values[1];
    // ReadAttributes returns the position of the first name the element lacks, or the number of
    // names if it has them all. With a single name, 0 therefore means that it is absent.
    if (element.ReadAttributes(names, values) != 0) return values[0];
    return std::nullopt;
}

TEST(XmlDocumentsTest, LoadsAndFindsElementsInDocumentOrder) {
    TreeXmlDocuments documents;
    std::unique_ptr<IXmlDocument> doc = documents.CreateDocument();
    ASSERT_TRUE(doc);
    ASSERT_TRUE(
        doc->Load("<other><x:Sheaf_File xmlns:x=\"urn:x\" n=\"prefixed\"/><Sheaf_File n=\"1\" "
                  "v=\"a&amp;b&#9;&#x10FFFF;\"><Sheaf_File n=\"2\"/></Sheaf_File><!-- c --><g>"
                  "<Sheaf_File n=\"3\" x:n=\"other\" xmlns:x=\"urn:x\"/></g></other>"));
    const std::optional<std::vector<IXmlElement*>> found = doc->ElementsByTagName(L"Sheaf_File");
    ASSERT_TRUE(found);
    // The prefixed element is not counted, while the one nested inside another match is. The outer
    // element comes before the nested one, in the order of their start tags.
    ASSERT_EQ(found->size(), 3u);
    EXPECT_EQ(AttributeOf(*(*found)[0], L"n"), L"1");
    EXPECT_EQ(AttributeOf(*(*found)[1], L"n"), L"2");
    EXPECT_EQ(AttributeOf(*(*found)[2], L"n"), L"3");
    EXPECT_EQ(AttributeOf(*(*found)[0], L"v"), std::wstring(L"a&b\t\U0010FFFF"));
    EXPECT_EQ(AttributeOf(*(*found)[0], L"N"), std::nullopt);  // names are case-sensitive
    EXPECT_EQ(AttributeOf(*(*found)[1], L"v"), std::nullopt);
}

TEST(XmlDocumentsTest, ReadsATableOfAttributesInOnePass) {
    TreeXmlDocuments documents;
    std::unique_ptr<IXmlDocument> doc = documents.CreateDocument();
    ASSERT_TRUE(doc);
    ASSERT_TRUE(
        doc->Load("<r xmlns:x=\"urn:x\">"
                  "<e c=\"3\" extra=\"?\" a=\"1&amp;\" x:b=\"prefixed\" b=\"\" B=\"other case\"/>"
                  "<e a=\"1\" c=\"3\"/><e b=\"2\" x:a=\"prefixed\"/><e/></r>"));
    const std::optional<std::vector<IXmlElement*>> found = doc->ElementsByTagName(L"e");
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 4u);
    const std::wstring_view names[] = {L"a", L"b", L"c"};
    // Filled beforehand so that a value left untouched cannot pass for one that was read; the
    // empty b must replace its old text too.
    std::wstring values[3] = {L"stale", L"stale", L"stale"};
    // Out of order, with extra, prefixed and other-case attributes passed over.
    EXPECT_EQ((*found)[0]->ReadAttributes(names, values), 3u);
    EXPECT_EQ(values[0], L"1&");
    EXPECT_EQ(values[1], L"");
    EXPECT_EQ(values[2], L"3");
    // The first name of the table the element lacks.
    EXPECT_EQ((*found)[1]->ReadAttributes(names, values), 1u);
    EXPECT_EQ(values[0], L"1");
    // This element has b and a prefixed a, but not the plain a, so the search already ends at
    // position 0.
    EXPECT_EQ((*found)[2]->ReadAttributes(names, values), 0u);
    EXPECT_EQ((*found)[3]->ReadAttributes(names, values), 0u);
    // With an empty table, 0 means that every name was found, since it equals the number of names
    // asked for.
    EXPECT_EQ((*found)[3]->ReadAttributes({}, {}), 0u);
}

TEST(XmlDocumentsTest, RefusesTextThatIsNotWellFormed) {
    const char* const texts[] = {
        "", "plain text", "<a>", "<a></b>", "<a x='1' x='2'/>", "<a>&undefined;</a>", "<a/><b/>"};
    // Each text gets a new document, so an earlier failure cannot influence the next result.
    for (const char* text : texts) {
        TreeXmlDocuments documents;
        std::unique_ptr<IXmlDocument> doc = documents.CreateDocument();
        ASSERT_TRUE(doc);
        EXPECT_FALSE(doc->Load(text)) << text;
    }
}

// The module refuses document types before parsing; the parser itself must
// not follow one either, should one reach it.
TEST(XmlDocumentsTest, TheParserRefusesDocumentTypes) {
    // An external entity, an entity built from eight uses of another, and an external DTD. None of
    // them may load, not even with the references left unresolved.
    const char* const texts[] = {
        "<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><r a=\"x\">&e;</r>",
        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
        "<r v=\"&b;\"/>",
        "<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/none.dtd\"><r/>"};
    for (const char* text : texts) {
        TreeXmlDocuments documents;
        std::unique_ptr<IXmlDocument> doc = documents.CreateDocument();
        ASSERT_TRUE(doc);
        EXPECT_FALSE(doc->Load(text)) << text;
    }
}

}  // namespace
