// What the bridge takes from the control's word: how many sections it asks
// for, the sheet count it reports, and which papers it believes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "viewer/viewer_sections.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(ViewerSectionsTest, ItemCallsAreBoundedWhateverTheControlClaims) {
    const struct {
        std::int32_t count, extra;
        std::optional<std::int32_t> calls;
    } cases[] = {
        {3, 0, 3},
        {3, 2, 5},
        {0, 0, 0},
        {-5, 2, 0},
        {5, -7, 0},
        {kMin, kMin, 0},
        {65536, 0, 65536},
        {65535, 1, 65536},
        {65536, 1, std::nullopt},
        {kMax, 0, std::nullopt},
        {kMax, kMax, std::nullopt},  // the sum must not wrap round to a small number
        {1000000000, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " + " << c.extra);
        EXPECT_EQ(SectionsToRead(c.count, c.extra), c.calls);
    }
}

TEST(ViewerSectionsTest, SheetCountIsTheSumOnlyWhenTheSectionsWereRead) {
    ViewerSections sections;
    sections.count = 3;
    sections.extraCount = 2;
    EXPECT_EQ(sections.SheetCount(), 0) << "not read";
    sections.read = true;
    EXPECT_EQ(sections.SheetCount(), 5);
    sections.count = -9;
    EXPECT_EQ(sections.SheetCount(), 0);
    sections.count = kMax;
    sections.extraCount = kMax;
    EXPECT_EQ(sections.SheetCount(), 0);
}

TEST(ViewerSectionsTest, PapersWithExtentsThatAreNoNumbersAreNotBelieved) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(CheckedPaper(nan, 297, 1));
    EXPECT_FALSE(CheckedPaper(210, inf, 1));
    EXPECT_FALSE(CheckedPaper(-inf, 1, 1));
    const std::optional<ViewerPaper> paper = CheckedPaper(210, 297, 1);
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->firstExtent, 210);
    EXPECT_EQ(paper->secondExtent, 297);
    EXPECT_EQ(paper->unitsCode, 1);
    // Zero and negative extents are numbers: the page's rules judge them.
    EXPECT_TRUE(CheckedPaper(0, -3, 7));
}

}  // namespace
