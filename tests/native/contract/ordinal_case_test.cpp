// The comparison ignoring case: the shared cases (by the table natively, by
// the platform's comparison in the win32 tree), the hash that goes with it,
// and the table's own consistency.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "contract/ordinal_case.h"
#include "native/contract/ordinal_case_cases.h"

namespace {

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

std::string Shown(const std::wstring& text) {
    std::string shown;
    for (const wchar_t c : text) {
        char unit[16];
        std::snprintf(unit, sizeof unit, "%04X ", static_cast<unsigned>(c));
        shown += unit;
    }
    return shown;
}

TEST(OrdinalCaseTest, TheSharedCasesCompareAsTheyShould) {
    for (const OrdinalCaseCase& c : kSharedOrdinalCaseCases) {
        SCOPED_TRACE(Shown(c.first) + "/ " + Shown(c.second));
        EXPECT_EQ(Sign(CompareIgnoringCase(c.first, c.second)), c.order);
        EXPECT_EQ(Sign(CompareIgnoringCase(c.second, c.first)), -c.order);
        EXPECT_EQ(Sign(ordinal_case::CompareByTable(c.first, c.second)), c.order);
        EXPECT_EQ(SameIgnoringCase(c.first, c.second), c.order == 0);
        EXPECT_EQ(SameIgnoringCase(c.second, c.first), c.order == 0);
        if (c.order == 0) {
            EXPECT_EQ(IgnoringCaseHash{}(c.first), IgnoringCaseHash{}(c.second));
        }
    }
}

TEST(OrdinalCaseTest, EndsWithComparesTheTailIgnoringCase) {
    EXPECT_TRUE(EndsWithIgnoringCase(L"D:\\Jobs\\week.BPJ", L".bpj"));
    EXPECT_TRUE(EndsWithIgnoringCase(L".bpj", L".bpj"));
    EXPECT_TRUE(
        EndsWithIgnoringCase(L"\u03A3\u03A7\u0388\u0394\u0399\u039F", L"\u03B4\u03B9\u03BF"));
    EXPECT_FALSE(EndsWithIgnoringCase(L"bpj", L".bpj"));
    EXPECT_FALSE(EndsWithIgnoringCase(L"D:\\Jobs\\week.bpj.txt", L".bpj"));
    EXPECT_FALSE(EndsWithIgnoringCase(L"D:\\Jobs\\week.bp\u0130", L".bpi"));
}

TEST(OrdinalCaseTest, EveryCapitalIsItsOwnCapitalAndOnlyBmpLettersHaveOne) {
    int withCapital = 0;
    for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const auto c = static_cast<wchar_t>(unit);
        const wchar_t capital = ordinal_case::Capital(c);
        EXPECT_EQ(ordinal_case::Capital(capital), capital) << std::hex << unit;
        if (capital != c) ++withCapital;
    }
    // Letters of ASCII, Latin-1, Greek, Cyrillic and the other scripts with
    // case: about a thousand small letters with a capital.
    EXPECT_GT(withCapital, 1000);
    EXPECT_LT(withCapital, 1300);
    for (const wchar_t c : {L'a', L'z'})
        EXPECT_EQ(ordinal_case::Capital(c), static_cast<wchar_t>(c - 32));
    EXPECT_EQ(ordinal_case::Capital(L'A'), L'A');
    EXPECT_EQ(ordinal_case::Capital(L'\u00F7'), L'\u00F7');
}

}  // namespace
