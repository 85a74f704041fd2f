// The fonts and the white banner of the pages, as the Win32 pages read them.
#include "wizard/text_pages.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct BannerCase {
    unsigned page;
    int control;
    bool white;
};

void PrintTo(const BannerCase& c, std::ostream* os) {
    *os << "page " << c.page << " control " << c.control;
}

class BannerTest : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerTest, OnlyTheHeadingAndTextBlocksOfBannerPagesAreWhite) {
    EXPECT_EQ(HasWhiteBanner(GetParam().page, GetParam().control), GetParam().white);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, BannerTest,
    ::testing::Values(BannerCase{IDD_STARTUP_PAGE, IDC_HEADING, true},
                      BannerCase{IDD_STARTUP_PAGE, IDC_TEXT1, true},
                      BannerCase{IDD_STARTUP_PAGE, IDC_TEXT2, true},
                      BannerCase{IDD_SELECTION_PAGE, IDC_HEADING, true},
                      BannerCase{IDD_SELECTION_PAGE, IDC_TEXT2, true},
                      BannerCase{IDD_PRINTER_SETTINGS_PAGE, IDC_TEXT1, true},
                      BannerCase{IDD_PRINTER_SETTINGS_PAGE, IDC_TEXT2, true},
                      BannerCase{IDD_SAVE_PRINT_PAGE, IDC_HEADING, true},
                      BannerCase{IDD_SAVE_PRINT_PAGE, IDC_TEXT1, true},
                      // The save and print page keeps its second block on the dialog colour.
                      BannerCase{IDD_SAVE_PRINT_PAGE, IDC_TEXT2, false},
                      // Other controls, and pages without a banner.
                      BannerCase{IDD_STARTUP_PAGE, IDC_JOB_LIST, false},
                      BannerCase{IDD_SELECTION_PAGE, IDC_FOLDER_TREE, false},
                      BannerCase{IDD_STARTUP_PAGE, -1, false},
                      BannerCase{IDD_WIZARD_FRAME, IDC_HEADING, false},
                      BannerCase{IDD_PROGRESS, IDC_TEXT1, false}));

TEST(TextPageFontsTest, TheStartPageHeadingIsLargerThanTheSavePageHeading) {
    const auto start = TextPageFontsFor(IDD_STARTUP_PAGE);
    const auto save = TextPageFontsFor(IDD_SAVE_PRINT_PAGE);
    ASSERT_TRUE(start && save);
    EXPECT_EQ(start->heading.weight, 700);
    EXPECT_EQ(start->heading.height, 20);
    EXPECT_EQ(save->heading.weight, 700);
    EXPECT_EQ(save->heading.height, 14);
    for (const auto& fonts : {*start, *save}) {
        EXPECT_EQ(fonts.body.weight, 400);
        EXPECT_EQ(fonts.body.height, 14);
    }
    EXPECT_FALSE(TextPageFontsFor(IDD_SELECTION_PAGE)) << "other pages keep their fonts";
    EXPECT_FALSE(TextPageFontsFor(IDD_PRINTER_SETTINGS_PAGE));
}

TEST(TextPageFontsTest, OnlyTheStartPageIgnoresEnterAndEscape) {
    EXPECT_FALSE(PageEndsOnEnterAndEscape(IDD_STARTUP_PAGE));
    EXPECT_TRUE(PageEndsOnEnterAndEscape(IDD_SAVE_PRINT_PAGE));
}

}  // namespace
