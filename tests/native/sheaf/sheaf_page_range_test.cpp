// The page range text and choice of the print settings records.
#include <gtest/gtest.h>

#include <cstdint>

#include "sheaf/sheaf_limits.h"
#include "sheaf/sheaf_page_range.h"

namespace {

using Sheets = std::vector<std::size_t>;

// Every row must parse, so odd but harmless input such as stray blanks, tabs, repeats and reversed
// order is accepted here, not refused. The long number in the last row exceeds 64 bits, so the
// parser has to cap it; wrapping round could give a smaller end than sheet 3.
TEST(SheafPageRange, ParsesNumbersRangesAndOpenRanges) {
    const struct {
        const wchar_t* text;
        // The number of sheets that exist, which is where an open range ends.
        std::size_t count;
        Sheets sheets;
    } cases[] = {
        {L"1", 5, {1}},
        {L"5", 5, {5}},
        {L"1-3", 5, {1, 2, 3}},
        {L"1-3, 5", 5, {1, 2, 3, 5}},
        {L" 4 - 5 ,1\t", 5, {1, 4, 5}},
        {L"3-", 5, {3, 4, 5}},
        {L"4-, 1", 5, {1, 4, 5}},
        {L"2-2", 5, {2}},
        {L"5,3,1,3", 5, {1, 3, 5}},     // ascending, each once
        {L"2-4,3-5", 5, {2, 3, 4, 5}},  // overlaps merge
        {L"4-9", 5, {4, 5}},            // clipped at the last sheet
        {L"1,7", 5, {1}},               // beyond the last sheet dropped
        {L"1-99999999999999999999", 3, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        const SheafPageSelection s = SheafParsePageRange(c.text, c.count);
        EXPECT_TRUE(s.ok) << s.error;
        // The label is the code of the first character, so rows that start alike print the same
        // number: "1-3" and "1,7" both show 49.
        EXPECT_EQ(s.sheets, c.sheets) << static_cast<int>(c.text[0]);
        EXPECT_EQ(s.error, "");
    }
}

TEST(SheafPageRange, RefusesMalformedAndEmptySelections) {
    const struct {
        std::wstring text;
        std::size_t count;
        // Only a fragment of the message is matched. Character positions count from 1, so for "1,"
        // the missing number is reported at 3, one past the end of the text.
        const char* error;
    } cases[] = {
        {L"", 5, "empty"},
        {L"   ", 5, "empty"},
        {L"0", 5, "start at 1"},
        {L"0-2", 5, "start at 1"},
        {L"3-1", 5, "ends before it starts"},
        {L"a", 5, "sheet number is expected at character 1"},
        {L"1,", 5, "sheet number is expected at character 3"},
        {L",1", 5, "sheet number is expected"},
        {L"1;2", 5, "comma is expected at character 2"},
        {L"1 2", 5, "comma is expected"},
        {L"-3", 5, "sheet number is expected"},
        {L"1--3", 5, "sheet number is expected"},
        {L"+1", 5, "sheet number is expected"},
        {L"\x0661", 5, "sheet number is expected"},  // digits of other scripts
        {L"6-8", 5, "names no sheet"},
        {L"7-", 5, "names no sheet"},
        {L"1", 0, "names no sheet"},
        {std::wstring(kSheafMaxRangeTextLength + 1, L' '), 5, "longer than"},
    };
    for (const auto& c : cases) {
        const SheafPageSelection s = SheafParsePageRange(c.text, c.count);
        EXPECT_FALSE(s.ok) << c.error;
        // A refusal carries no partial list: "1," must not hand back sheet 1.
        EXPECT_TRUE(s.sheets.empty()) << c.error;
        EXPECT_NE(s.error.find(c.error), std::string::npos) << c.error << ": " << s.error;
    }
    // At the length limit the text is still read.
    std::wstring longest(kSheafMaxRangeTextLength - 1, L' ');
    // The digit is the last character allowed, so a parser that cut the text short would miss it.
    longest += L"2";
    EXPECT_EQ(SheafParsePageRange(longest, 3).sheets, Sheets{2});
}

TEST(SheafPageRange, ChoiceSelectsAllOrTheText) {
    // The text would not parse, which shows that it is not read under this choice.
    EXPECT_EQ(SheafSelectSheets(kSheafPageRangeAll, L"garbage", 3).sheets, (Sheets{1, 2, 3}));
    EXPECT_EQ(SheafSelectSheets(kSheafPageRangeText, L"2-", 3).sheets, (Sheets{2, 3}));
    EXPECT_FALSE(SheafSelectSheets(kSheafPageRangeText, L"", 3).ok);
    // Codes from outside that mean nothing to us print everything.
    for (std::int32_t code : {0, -1, 3, INT32_MAX})
        EXPECT_EQ(SheafSelectSheets(code, L"2", 3).sheets, (Sheets{1, 2, 3})) << code;
    // No sheets at all is a refusal, not a successful empty selection.
    EXPECT_FALSE(SheafSelectSheets(kSheafPageRangeAll, L"", 0).ok);
    // Counts come from documents; one beyond what a document holds is refused
    // instead of being built.
    EXPECT_EQ(SheafSelectSheets(kSheafPageRangeAll, L"", kSheafMaxSheets).sheets.size(),
              kSheafMaxSheets);
    // Sheets 1 and 2 are skipped, hence two fewer than the limit.
    EXPECT_EQ(SheafSelectSheets(kSheafPageRangeText, L"3-", kSheafMaxSheets).sheets.size(),
              kSheafMaxSheets - 2);
    for (std::int32_t choice : {kSheafPageRangeAll, kSheafPageRangeText}) {
        const SheafPageSelection s = SheafSelectSheets(choice, L"1", SIZE_MAX);
        // The text "1" names a single sheet, yet the count alone is enough for a refusal.
        EXPECT_FALSE(s.ok);
        EXPECT_TRUE(s.sheets.empty());
        EXPECT_NE(s.error.find("more sheets"), std::string::npos) << s.error;
    }
}

}  // namespace
