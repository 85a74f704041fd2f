// The standard papers of "Publish to PDF": the sizes of a few against their
// standards, and the rules every entry must keep for the dialog to find it.
#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <string>

#include "print_settings/standard_papers.h"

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
        {L"ARCH D", 0, 6096, 9144},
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

}  // namespace
