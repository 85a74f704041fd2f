/*
 * Runs pairs of names through the natural and the plain comparison and checks the sign of each
 * result. The table tests compare each pair in both directions, so an order that is not symmetric
 * fails. A larger test feeds the natural comparison to a stable sort and checks the neighbours.
 * The last test checks the wildcard matching of the fake file system.
 */
#include "platform/natural_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "native/platform/name_order_cases.h"
#include "platform/fake/fake_file_system.h"

namespace {

// Reduces a result to -1, 0 or 1, for example -7 to 0 - 1 = -1, so the tests rely on its sign and
// not on its size.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(NaturalOrder, OrdersTheSharedTableBothWays) {
    for (const auto& c : kSharedNameOrderCases) {
        SCOPED_TRACE(std::wstring(c.first) + L" / " + c.second);
        EXPECT_EQ(Sign(CompareNaturalOrder(c.first, c.second)), c.order);
        EXPECT_EQ(Sign(CompareNaturalOrder(c.second, c.first)), -c.order);
    }
}

TEST(NaturalOrder, TakesDigitRunsByValueIgnoringLeadingZeros) {
    // Kept apart from the shared table because of its leading zeros and punctuation. In "a007b"
    // and "a7c" both runs are worth 7, so b before c decides.
    const NameOrderCase cases[] = {
        {L"a01", L"a1", 0},
        {L"a007b", L"a7c", -1},
        {L"a0", L"a", 1},
        {L"v1.10", L"v1.9", 1},
        {L"part-2", L"part-10", -1},
        // A run longer than any integer type still compares by value.
        {L"n99999999999999999999999", L"n100000000000000000000000", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.first) + L" / " + c.second);
        EXPECT_EQ(Sign(CompareNaturalOrder(c.first, c.second)), c.order);
        EXPECT_EQ(Sign(CompareNaturalOrder(c.second, c.first)), -c.order);
    }
}

TEST(NaturalOrder, PlainOrderIgnoresCaseButNotDigitValues) {
    EXPECT_EQ(CompareIgnoringCaseOrder(L"PLAN", L"plan"), 0);
    // Character by character '1' comes before '2', so a10 is first here; the natural order puts a2
    // first.
    EXPECT_LT(CompareIgnoringCaseOrder(L"a10", L"a2"), 0);
    EXPECT_LT(CompareIgnoringCaseOrder(L"alpha", L"Beta"), 0);
    EXPECT_LT(CompareIgnoringCaseOrder(L"ab", L"abc"), 0);
    EXPECT_GT(CompareIgnoringCaseOrder(L"b", L"A"), 0);
}

// std::stable_sort relies on a strict weak order: a sort of many names must
// come out ordered pairwise, with equal names in their first order.
TEST(NaturalOrder, SortsManyMixedNamesConsistently) {
    std::vector<std::wstring> names;
    const wchar_t* stems[] = {L"a", L"A", L"b", L"a0", L"a00", L"ab", L"x", L""};
    // The stems "a0" and "a00" put zeros before the number, so many names tie. For n = 1 the name
    // is "A" + 7919 % 131 = 59 + "z", "A59z".
    for (int n = 0; n < 400; ++n)
        names.push_back(std::wstring(stems[n % 8]) + std::to_wstring((n * 7919) % 131) +
                        (n % 3 ? L"z" : L""));
    std::vector<std::wstring> sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return CompareNaturalOrder(a, b) < 0; });
    // Equal neighbours are allowed, hence LE and not LT.
    for (std::size_t i = 1; i < sorted.size(); ++i)
        ASSERT_LE(CompareNaturalOrder(sorted[i - 1], sorted[i]), 0) << i;
}

// "*.*" and "readme.*" also match a name without a dot, but "*.sheaf" must match up to the end of
// the name, so "a.sheafx" is refused.
TEST(FakeFileSearch, NamesWithoutExtensionMatchStarDotStar) {
    const struct {
        const wchar_t* name;
        const wchar_t* pattern;
        bool matches;
    } cases[] = {
        {L"Plans", L"*.*", true},         {L"a.sheaf", L"*.*", true},
        {L".sheaf", L"*.*", true},        {L"readme", L"readme.*", true},
        {L"Plans", L"*.sheaf", false},    {L"a.sheaf", L"*.SHEAF", true},
        {L"a.sheafx", L"*.sheaf", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

}  // namespace
