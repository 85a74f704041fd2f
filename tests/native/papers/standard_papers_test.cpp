// The standard papers of "Publish to PDF": the sizes of a few against their
// standards, the rules every entry must keep for the dialog to find it, and
// the printing instance finding each paper the dialog stores.
#include <gtest/gtest.h>

#include <cwchar>
#include <cwctype>
#include <set>
#include <string>

#include "papers/standard_papers.h"

namespace {

const StandardPaper* Find(const wchar_t* name) {
    for (const StandardPaper& paper : StandardPapers())
        if (std::wstring(paper.name) == name) return &paper;
    return nullptr;
}

TEST(StandardPapersTest, SizesAndIdentifiersAreTheStandardOnes) {
    const struct {
        const wchar_t* name;
        std::int16_t id;
        std::int32_t width, height;
    } cases[] = {
        {L"A4", 9, 2100, 2970},     {L"A3", 8, 2970, 4200},      {L"A2", 66, 4200, 5940},
        {L"Letter", 1, 2159, 2794}, {L"Tabloid", 3, 2794, 4318}, {L"A0", 0, 8410, 11890},
        {L"ARCH D", 0, 6096, 9144}, {L"B4", 42, 2500, 3530},     {L"B4 (JIS)", 12, 2570, 3640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + std::wcslen(c.name)));
        const StandardPaper* paper = Find(c.name);
        ASSERT_NE(paper, nullptr);
        EXPECT_EQ(paper->id, c.id);
        EXPECT_EQ(paper->width, c.width);
        EXPECT_EQ(paper->height, c.height);
    }
}

TEST(StandardPapersTest, EveryPaperIsPortraitNamedOnceAndIdentifiedOnce) {
    std::set<std::wstring> names;
    std::set<std::int16_t> ids;
    for (const StandardPaper& paper : StandardPapers()) {
        const std::wstring name = paper.name;
        SCOPED_TRACE(testing::Message() << std::string(name.begin(), name.end()));
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << "named twice";
        // The dialog keeps a paper by its identifier first: one identifier
        // for two sizes would keep the wrong one.
        if (paper.id != 0) {
            EXPECT_TRUE(ids.insert(paper.id).second) << "identifier twice";
        }
        EXPECT_GT(paper.width, 0);
        EXPECT_LE(paper.width, paper.height) << "orientation is the dialog's, not the paper's";
    }
    const StandardPaper* fallback = nullptr;
    for (const StandardPaper& paper : StandardPapers())
        if (paper.id == kStandardPaperDefaultId) fallback = &paper;
    ASSERT_NE(fallback, nullptr);
    EXPECT_STREQ(fallback->name, L"A4");
}

// What the dialog stores (identifier, name) the instance reads back as the
// same paper, whichever of the two it goes by.
TEST(StandardPapersTest, EveryPaperIsFoundAgainByItsIdentifierAndByItsName) {
    for (const StandardPaper& paper : StandardPapers()) {
        const std::wstring name = paper.name;
        SCOPED_TRACE(testing::Message() << std::string(name.begin(), name.end()));
        if (paper.id != 0) {
            EXPECT_EQ(StandardPaperById(paper.id), &paper);
        }
        EXPECT_EQ(StandardPaperByName(name), &paper);
        std::wstring lower = name;
        for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
        EXPECT_EQ(StandardPaperByName(lower), &paper) << "names are compared ignoring case";
    }
    EXPECT_EQ(StandardPaperById(0), nullptr) << "0 is no identifier";
    EXPECT_EQ(StandardPaperById(257), nullptr);
    EXPECT_EQ(StandardPaperByName(L"Roll 36 in"), nullptr);
    EXPECT_EQ(StandardPaperByName(L""), nullptr);
}

}  // namespace
