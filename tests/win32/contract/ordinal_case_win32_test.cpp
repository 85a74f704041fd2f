// The table of the native tree against the platform's ordinal comparison
// ignoring case, for every code unit of the Basic Multilingual Plane and for
// the shared cases.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "contract/ordinal_case.h"
#include "native/contract/ordinal_case_cases.h"

namespace {

int PlatformOrder(const std::wstring& a, const std::wstring& b) {
    const int result = ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                              static_cast<int>(b.size()), TRUE);
    EXPECT_NE(result, 0) << "the comparison failed: " << ::GetLastError();
    return result - CSTR_EQUAL;
}

// Every code unit is the same as its capital, and the capitals in their
// order are in the platform's order too. As the platform's order is a
// total order of classes of equal units, the two comparisons then agree on
// every pair of code units.
TEST(OrdinalCaseWin32Test, TheTableAgreesWithThePlatformOnEveryCodeUnit) {
    std::set<std::uint32_t> capitals;
    int disagreements = 0;
    for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const std::wstring c(1, static_cast<wchar_t>(unit));
        const std::wstring capital(1, ordinal_case::Capital(c[0]));
        capitals.insert(capital[0]);
        if (PlatformOrder(c, capital) != 0 && ++disagreements <= 20)
            ADD_FAILURE() << std::hex << "U+" << unit << " is not the same as its capital U+"
                          << static_cast<std::uint32_t>(capital[0]);
    }
    std::uint32_t previous = 0;
    bool first = true;
    for (const std::uint32_t capital : capitals) {
        if (!first &&
            PlatformOrder(std::wstring(1, static_cast<wchar_t>(previous)),
                          std::wstring(1, static_cast<wchar_t>(capital))) >= 0 &&
            ++disagreements <= 40)
            ADD_FAILURE() << std::hex << "U+" << previous << " and U+" << capital
                          << " are not in the table's order";
        previous = capital;
        first = false;
    }
    EXPECT_EQ(disagreements, 0);
}

TEST(OrdinalCaseWin32Test, TheSharedCasesHoldForThePlatform) {
    for (const OrdinalCaseCase& c : kSharedOrdinalCaseCases) {
        const int order = PlatformOrder(c.first, c.second);
        EXPECT_EQ(order, c.order) << testing::PrintToString(c.first);
        EXPECT_EQ(ordinal_case::CompareByTable(c.first, c.second) < 0   ? -1
                  : ordinal_case::CompareByTable(c.first, c.second) > 0 ? 1
                                                                        : 0,
                  order);
    }
}

}  // namespace
