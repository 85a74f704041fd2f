/*
 * Pins how numbers and booleans in a job file are turned into values and back, mostly with tables
 * of text and expected result. Parsing does not fail: it falls back to 0 or to a limit, so any
 * text yields a value. The narrower readings build on this, and formatting gives the unsigned
 * forms that the parser does not always return to the same number.
 */
#include "jobfile/job_number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(JobNumberTextTest, ParsesLikeBaseTenClampedToThirtyTwoBits) {
    struct Case {
        const wchar_t* text;
        std::int32_t value;
    };
    // Leading white space and one sign are accepted, then digits up to the first other character.
    // A second sign or a space after the sign leaves no digits, which gives 0, and 0x1F stops
    // after its first 0.
    const Case cases[] = {
        {L"0", 0},
        {L"42", 42},
        {L"-42", -42},
        {L"+7", 7},
        {L"  \t\n\v\f\r12", 12},
        {L"12abc", 12},
        {L"1 2", 1},
        {L"abc", 0},
        {L"", 0},
        {L"-", 0},
        {L"+-3", 0},
        {L" - 3", 0},
        {L"0x1F", 0},
        {L"007", 7},
        {L"2147483647", 2147483647},
        {L"2147483648", 2147483647},
        {L"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {L"-2147483649", std::numeric_limits<std::int32_t>::min()},
        {L"4294967196", 2147483647},
        {L"99999999999999999999999999999", 2147483647},
        {L"-99999999999999999999999999999", std::numeric_limits<std::int32_t>::min()},
        {L"\x0663", 0},  // digits of other scripts are not digits here
    };
    for (const Case& c : cases) EXPECT_EQ(ParseJobNumber(c.text), c.value) << "text " << c.value;
}

TEST(JobNumberTextTest, SixteenBitFieldsTakeTheLowBits) {
    // The text is first read as 32 bits, then the low 16 are taken as signed: 32768 has only the
    // top bit set and becomes -32768, while 70000 leaves 4464.
    EXPECT_EQ(ParseJobShort(L"65535"), -1);
    EXPECT_EQ(ParseJobShort(L"-1"), -1);
    EXPECT_EQ(ParseJobShort(L"65536"), 0);
    EXPECT_EQ(ParseJobShort(L"32768"), -32768);
    EXPECT_EQ(ParseJobShort(L"70000"), 70000 - 65536);
    EXPECT_EQ(ParseJobShort(L"99999999999"), -1);  // 0x7FFFFFFF after clamping
}

TEST(JobNumberTextTest, BooleansAreNonZeroNumbers) {
    EXPECT_TRUE(ParseJobBoolean(L"-1"));
    EXPECT_TRUE(ParseJobBoolean(L"1"));
    EXPECT_TRUE(ParseJobBoolean(L" 5x"));
    EXPECT_FALSE(ParseJobBoolean(L"0"));
    EXPECT_FALSE(ParseJobBoolean(L"True"));
    EXPECT_FALSE(ParseJobBoolean(L"false"));
    EXPECT_FALSE(ParseJobBoolean(L""));
}

TEST(JobNumberTextTest, FormatsWithoutPaddingOrGrouping) {
    EXPECT_EQ(FormatSigned(0), L"0");
    EXPECT_EQ(FormatSigned(-17), L"-17");
    EXPECT_EQ(FormatSigned(std::numeric_limits<std::int32_t>::min()), L"-2147483648");
    EXPECT_EQ(FormatSigned(std::numeric_limits<std::int32_t>::max()), L"2147483647");
    // Negative values are written modulo 2^32: 4294967296 - 100 = 4294967196.
    EXPECT_EQ(FormatUnsigned32(-100), L"4294967196");
    EXPECT_EQ(FormatUnsigned32(100), L"100");
    EXPECT_EQ(FormatUnsigned16(-1), L"65535");
    EXPECT_EQ(FormatUnsigned16(9), L"9");
    // True is written as -1, which the boolean parser reads as true like any number but zero.
    EXPECT_EQ(FormatBoolean(true), L"-1");
    EXPECT_EQ(FormatBoolean(false), L"0");
}

}  // namespace
