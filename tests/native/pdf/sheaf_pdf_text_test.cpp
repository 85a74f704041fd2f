// The text forms of the PDF writer: numbers, WinAnsi strings for the
// standard font, and the UTF-16BE text strings of titles and bookmarks.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "pdf/sheaf_pdf_text.h"

namespace {

// U+1F4D0 as this tree's wchar_t text holds it: a pair in UTF-16, one unit
// in UTF-32.
std::wstring BeyondTheBasicPlane() {
    if constexpr (sizeof(wchar_t) == 2)
        return {static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDCD0)};
    return {static_cast<wchar_t>(0x1F4D0)};
}

TEST(SheafPdfText, NumbersHaveThreeDecimalsAtMostAndNoExponent) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {12.5, "12.5"},
        {-3, "-3"},
        {0.0004, "0"},
        {-0.0004, "0"},
        {1.0 / 3.0, "0.333"},
        {2.0005, "2.001"},
        {32767, "32767"},
        {1e12, "1000000000000"},
        {-1e-9, "0"},
        {841.8898, "841.89"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& c : cases) {
        std::string out;
        SheafPdfAppendNumber(out, c.value);
        EXPECT_EQ(out, c.text) << c.value;
    }
}

TEST(SheafPdfText, WinAnsiKeepsWhatTheFontHasAndReplacesTheRest) {
    const struct {
        const char* utf8;
        std::string winAnsi;
    } cases[] = {
        {"Sheet 1 of 3", "Sheet 1 of 3"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         "Gr\xFC\xDF"
         "e"},  // Latin-1 as it is
        {"\xE2\x82\xAC 5 \xE2\x80\x93 \xE2\x80\x9Cok\xE2\x80\x9D", "\x80 5 \x96 \x93ok\x94"},
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "L\xF3"
         "dz"},                              // Ł and ź lose their marks
        {"\xC5\x91r", "or"},                 // ő
        {"\xE6\x9D\xB1\xE4\xBA\xAC", "??"},  // no letter in the font
        {"\xF0\x9F\x93\x90", "?"},           // beyond the basic plane
        {"a\tb\nc\rd\x01"
         "e",
         "a bcde"},               // tab a space, controls out
        {"\xC2\x85x\x7F", "x"},   // C1 control and DEL out
        {"\xFF\xC3", "??"},       // not UTF-8
        {"\xED\xA0\x80", "???"},  // an encoded surrogate
        {"\xC0\xAF", "??"},       // an overlong form
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SheafPdfWinAnsi(c.utf8), c.winAnsi) << c.utf8;
}

TEST(SheafPdfText, LiteralStringsEscapeWhatWouldEndThem) {
    std::string out;
    SheafPdfAppendLiteralString(out, std::string("a(b)c\\d\xE9\n"));
    EXPECT_EQ(out, "(a\\(b\\)c\\\\d\\351\\012)");
}

TEST(SheafPdfText, TextStringsAreUtf16BigEndianWithAByteOrderMark) {
    std::string out;
    SheafPdfAppendTextString(out, L"A\u00e9\u6771");
    EXPECT_EQ(out, "<FEFF004100E96771>");
    out.clear();
    SheafPdfAppendTextString(out, L"");
    EXPECT_EQ(out, "<FEFF>");
    // A character beyond the basic plane becomes a surrogate pair.
    out.clear();
    SheafPdfAppendTextString(out, L"x" + BeyondTheBasicPlane());
    EXPECT_EQ(out, "<FEFF0078D83DDCD0>");
    // A lone surrogate is replaced, whatever wchar_t's width.
    out.clear();
    SheafPdfAppendTextString(out, std::wstring(1, static_cast<wchar_t>(0xDC00)) + L"z");
    EXPECT_EQ(out, "<FEFFFFFD007A>");
}

TEST(SheafPdfText, TextStringsStopAtTheLimitAndNeverSplitAPair) {
    const auto units = [](const std::string& hex) { return (hex.size() - 2) / 4 - 1; };
    std::string out;
    SheafPdfAppendTextString(out, std::wstring(kSheafPdfMaxTextUnits, L'a'));
    EXPECT_EQ(units(out), kSheafPdfMaxTextUnits);
    out.clear();
    SheafPdfAppendTextString(out, std::wstring(kSheafPdfMaxTextUnits + 1, L'a'));
    EXPECT_EQ(units(out), kSheafPdfMaxTextUnits);
    // One unit short of the limit, a pair does not fit: it is left out whole.
    std::wstring text(kSheafPdfMaxTextUnits - 1, L'a');
    text += BeyondTheBasicPlane();
    out.clear();
    SheafPdfAppendTextString(out, text);
    EXPECT_EQ(units(out), kSheafPdfMaxTextUnits - 1);
    EXPECT_EQ(out.substr(out.size() - 5), "0061>");
}

}  // namespace
