// The XML document seam of this tree (MSXML under Wine, libxml2 natively).
#include <gtest/gtest.h>

#include "native/jobfile/xml_documents_under_test.h"

namespace {

TEST(XmlDocumentsTest, WritesElementsAndAttributesInOrderOnOneLine) {
    TreeXmlDocuments documents;
    std::unique_ptr<IXmlDocument> doc = documents.CreateDocument();
    ASSERT_TRUE(doc);
    IXmlElement* root = doc->CreateRoot(L"configuration_file");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(doc->CreateRoot(L"second"), nullptr);
    IXmlElement* a = root->AppendElement(L"Sheaf_File");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->SetAttribute(L"z", L"1 & <2> \"3\" '4'"));
    EXPECT_TRUE(a->SetAttribute(L"a", L"tab\tlf\ncr\r"));
    EXPECT_TRUE(a->SetAttribute(L"m", L"\u00DC\u56F3"));
    EXPECT_TRUE(a->SetAttribute(L"e", L""));
    ASSERT_NE(root->AppendElement(L"Sheaf_File"), nullptr);
    const std::optional<std::string> bytes = doc->Save();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes,
              "<configuration_file><Sheaf_File z=\"1 &amp; &lt;2&gt; &quot;3&quot; '4'\" "
              "a=\"tab&#9;lf&#10;cr&#13;\" m=\"\xC3\x9C\xE5\x9B\xB3\" e=\"\"/>"
              "<Sheaf_File/></configuration_file>\n");
}

TEST(XmlDocumentsTest, AnEmptyDocumentCannotBeSaved) {
    TreeXmlDocuments documents;
    std::unique_ptr<IXmlDocument> doc = documents.CreateDocument();
    ASSERT_TRUE(doc);
    EXPECT_FALSE(doc->Save());
}

TEST(XmlDocumentsTest, AValueXmlCannotCarrySpoilsTheSave) {
    const std::wstring badValues[] = {std::wstring(L"a\x01z"), std::wstring(1, L'\0'),
                                      std::wstring(L"\xFFFF"),
                                      std::wstring(1, static_cast<wchar_t>(0xD800))};
    for (const std::wstring& bad : badValues) {
        TreeXmlDocuments documents;
        std::unique_ptr<IXmlDocument> doc = documents.CreateDocument();
        ASSERT_TRUE(doc);
        IXmlElement* root = doc->CreateRoot(L"r");
        ASSERT_NE(root, nullptr);
        IXmlElement* e = root->AppendElement(L"e");
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->SetAttribute(L"good", L"x"));
        EXPECT_FALSE(e->SetAttribute(L"bad", bad));
        EXPECT_FALSE(doc->Save());
    }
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
    ASSERT_EQ(found->size(), 3u);
    EXPECT_EQ((*found)[0]->Attribute(L"n"), L"1");
    EXPECT_EQ((*found)[1]->Attribute(L"n"), L"2");
    EXPECT_EQ((*found)[2]->Attribute(L"n"), L"3");
    EXPECT_EQ((*found)[0]->Attribute(L"v"), std::wstring(L"a&b\t\U0010FFFF"));
    EXPECT_EQ((*found)[0]->Attribute(L"N"), std::nullopt);  // names are case-sensitive
    EXPECT_EQ((*found)[1]->Attribute(L"v"), std::nullopt);
}

TEST(XmlDocumentsTest, RefusesTextThatIsNotWellFormed) {
    const char* const texts[] = {
        "", "plain text", "<a>", "<a></b>", "<a x='1' x='2'/>", "<a>&undefined;</a>", "<a/><b/>"};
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
