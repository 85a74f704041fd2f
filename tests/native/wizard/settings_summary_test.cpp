// The printer settings page's summary of an entry: every colour, alignment
// and orientation value and the values outside them, the paper that HPIP
// selects, and the columns of the list.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "wizard/settings_summary.h"

namespace {

// Checks the text and images that the settings page derives from a batch entry. The single-value
// word functions are tested on their own first, then the array that SettingsSummary builds from a
// whole entry, then the name column and the fixed table of columns. Each test fills its own entry,
// so the tests share no state, and a field left alone is tested at its default.
struct WordCase {
    std::int32_t value;
    const wchar_t* colour;
    const wchar_t* alignment;
    const wchar_t* orientation;
};

TEST(SettingsSummaryTest, EveryValueHasItsWordAndOthersNone) {
    // The three settings number their words differently: 0 is a word for colour and alignment, but
    // orientation starts at 1. The rows -1 and 0x7FFFFFFF hold both ends, where a lookup without a
    // range check would read outside its table.
    const WordCase cases[] = {
        {0, L"Color", L"Center on paper", L""},
        {1, L"Black and white", L"Center in printer margins", L"Portrait"},
        {2, L"Grayscale", L"Align to upper left", L"Landscape"},
        {3, L"", L"Align to upper right", L""},
        {4, L"", L"Align to lower left", L""},
        {5, L"", L"Align to lower right", L""},
        {6, L"", L"", L""},
        {-1, L"", L"", L""},
        {0x7FFFFFFF, L"", L"", L""},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ColourModeText(c.value), c.colour);
        EXPECT_EQ(AlignmentText(c.value), c.alignment);
        EXPECT_EQ(OrientationText(c.value), c.orientation);
    }
}

TEST(SettingsSummaryTest, TheColumnsReadTheEntrysSettings) {
    CBatchPrintProp entry;
    SetString(entry.fileName, L"Tower.sheaf");
    SetPrinterName(entry.common, L"SheafPDF");
    SetPaperName(entry.common, L"A3");
    SetHpipPaperName(entry.common, L"Roll 36in");
    entry.common.copies = -3;
    entry.common.printColor = 2;
    entry.common.markupColor = 1;
    entry.common.printAlignment = 5;
    entry.common.orientation = 1;

    const auto texts = SettingsSummary(entry);
    // Index 0 is the printer, not the entry's name, which EntryNameText supplies separately.
    EXPECT_EQ(texts[0], L"SheafPDF");
    EXPECT_EQ(texts[1], L"1") << "the one copy that prints";
    EXPECT_EQ(texts[2], L"A3");
    EXPECT_EQ(texts[3], L"Full Page");
    EXPECT_EQ(texts[4],
              L"Sheet Color: Grayscale; Markup Color: Black and white; Print Alignment: Align to "
              L"lower right");
    EXPECT_EQ(texts[5], L"Portrait");

    entry.common.useHPIP = true;
    EXPECT_EQ(SettingsSummary(entry)[2], L"Roll 36in") << "HPIP chooses its own paper";
    // A host may hand over any byte as a flag.
    const unsigned char byte = 0x40;
    // The byte is copied in because a conversion to bool would turn 0x40 into 1 and only repeat
    // the case above.
    std::memcpy(&entry.common.useHPIP, &byte, 1);
    EXPECT_EQ(SettingsSummary(entry)[2], L"Roll 36in");
}

// The page shows the copies that print: a job file may ask for more than the
// print settings dialog accepts and the printing instance prints.
TEST(SettingsSummaryTest, CopiesAreShownAsTheyPrint) {
    // The shown number is held between 1 and 999: 1000 and 1500 become 999, 0 becomes 1. The last
    // value of each group is the limit of the 16-bit field.
    const std::pair<std::int16_t, const wchar_t*> cases[] = {
        {1, L"1"},      {998, L"998"},   {999, L"999"}, {1000, L"999"},
        {1500, L"999"}, {32767, L"999"}, {0, L"1"},     {-32768, L"1"},
    };
    for (const auto& [copies, shown] : cases) {
        CBatchPrintProp entry;
        entry.common.copies = copies;
        EXPECT_EQ(SettingsSummary(entry)[1], shown) << copies;
    }
}

TEST(SettingsSummaryTest, UnknownValuesLeaveTheirLabelsStanding) {
    CBatchPrintProp entry;
    entry.common.printColor = 3;
    entry.common.markupColor = 0;
    entry.common.printAlignment = 0;
    entry.common.orientation = 0;
    const auto texts = SettingsSummary(entry);
    EXPECT_EQ(texts[0], L"") << "no printer";
    EXPECT_EQ(texts[2], L"") << "no paper";
    // Colour 3 has no word, yet its label and separator stay, so the other two settings keep their
    // places.
    EXPECT_EQ(texts[4], L"Sheet Color: ; Markup Color: Color; Print Alignment: Center on paper");
    EXPECT_EQ(texts[5], L"");
}

TEST(SettingsSummaryTest, TheNameColumnShowsDocumentsAndOtherEntriesApart) {
    CBatchPrintProp entry;
    EXPECT_EQ(EntryNameText(entry), L"");
    EXPECT_EQ(EntryImage(entry), kOtherEntryImage);
    SetString(entry.fileName, L"Plans");
    EXPECT_EQ(EntryImage(entry), kOtherEntryImage);
    // The capitals show that the extension is matched without regard to case.
    SetString(entry.fileName, L"Bridge.SHEAFX");
    EXPECT_EQ(EntryNameText(entry), L"Bridge.SHEAFX");
    EXPECT_EQ(EntryImage(entry), kSheafDocumentImage);
}

TEST(SettingsSummaryTest, TheListHasSevenColumnsWithTheirHeadingsAndWidths) {
    const SettingsColumn expected[] = {{3006, 140}, {3010, 100}, {3016, 46}, {3017, 70},
                                       {3018, 60},  {3019, 130}, {3020, 82}};
    // Stops the test on a different count, since the loop would otherwise index past expected.
    ASSERT_EQ(kSettingsColumns.size(), std::size(expected));
    for (std::size_t i = 0; i < kSettingsColumns.size(); ++i) {
        EXPECT_EQ(kSettingsColumns[i].headingId, expected[i].headingId) << i;
        EXPECT_EQ(kSettingsColumns[i].width, expected[i].width) << i;
    }
}

}  // namespace
