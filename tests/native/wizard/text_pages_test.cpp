// The table of the pages (fonts, white banner, Enter and Escape) that
// CSheafPageDlg reads; what the real pages do with it is tested under Wine
// (wizard_pages_test.cpp, wizard_dialogs_test.cpp).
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

TEST(TextPageFontsTest, TheStartPageHeadingIsLargerThanTheOtherPagesHeadings) {
    const auto start = TextPageFontsFor(IDD_STARTUP_PAGE);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->heading.weight, 700);
    EXPECT_EQ(start->heading.height, 20);
    EXPECT_EQ(start->body.weight, 400);
    EXPECT_EQ(start->body.height, 14);
    // The file selection and printer settings pages make their fonts as the
    // save and print page does.
    for (unsigned page : {IDD_SELECTION_PAGE, IDD_PRINTER_SETTINGS_PAGE, IDD_SAVE_PRINT_PAGE}) {
        const auto fonts = TextPageFontsFor(page);
        ASSERT_TRUE(fonts) << "page " << page;
        EXPECT_EQ(fonts->heading.weight, 700) << "page " << page;
        EXPECT_EQ(fonts->heading.height, 14) << "page " << page;
        EXPECT_EQ(fonts->body.weight, 400) << "page " << page;
        EXPECT_EQ(fonts->body.height, 14) << "page " << page;
    }
    EXPECT_FALSE(TextPageFontsFor(IDD_WIZARD_FRAME)) << "only the pages";
    EXPECT_FALSE(TextPageFontsFor(IDD_PROGRESS));
}

TEST(TextPageFontsTest, TheStartAndFileSelectionPagesIgnoreEnterAndEscape) {
    EXPECT_FALSE(PageEndsOnEnterAndEscape(IDD_STARTUP_PAGE));
    EXPECT_FALSE(PageEndsOnEnterAndEscape(IDD_SELECTION_PAGE));
    EXPECT_TRUE(PageEndsOnEnterAndEscape(IDD_PRINTER_SETTINGS_PAGE));
    EXPECT_TRUE(PageEndsOnEnterAndEscape(IDD_SAVE_PRINT_PAGE));
}

}  // namespace
