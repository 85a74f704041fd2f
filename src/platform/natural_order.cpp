#include "platform/natural_order.h"

#include <cstddef>

namespace {

// Folds to lower case, so that punctuation between the two alphabets of the
// basic Latin block ("_", "[") sorts before letters either way they are cased.
wchar_t FoldToLower(wchar_t c) {
    if ((c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<wchar_t>(c + 32);
    return c;
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

int Sign(long long value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Compares the digit runs starting at i in a and j in b by value, without a
// limit on their length; advances both past their runs.
int CompareDigitRuns(std::wstring_view a, std::size_t& i, std::wstring_view b, std::size_t& j) {
    while (i < a.size() && a[i] == L'0') ++i;
    while (j < b.size() && b[j] == L'0') ++j;
    const std::size_t startA = i, startB = j;
    while (i < a.size() && IsDigit(a[i])) ++i;
    while (j < b.size() && IsDigit(b[j])) ++j;
    const std::size_t lengthA = i - startA, lengthB = j - startB;
    if (lengthA != lengthB) return lengthA < lengthB ? -1 : 1;
    for (std::size_t k = 0; k < lengthA; ++k)
        if (a[startA + k] != b[startB + k]) return a[startA + k] < b[startB + k] ? -1 : 1;
    return 0;
}

}  // namespace

int CompareNaturalOrder(std::wstring_view a, std::wstring_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            if (const int order = CompareDigitRuns(a, i, b, j); order != 0) return order;
            continue;
        }
        const wchar_t x = FoldToLower(a[i]), y = FoldToLower(b[j]);
        if (x != y) return Sign(static_cast<long long>(x) - static_cast<long long>(y));
        ++i;
        ++j;
    }
    return (i < a.size()) - (j < b.size());
}

int CompareIgnoringCaseOrder(std::wstring_view a, std::wstring_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t k = 0; k < common; ++k) {
        const wchar_t x = FoldToLower(a[k]), y = FoldToLower(b[k]);
        if (x != y) return Sign(static_cast<long long>(x) - static_cast<long long>(y));
    }
    return (a.size() > common) - (b.size() > common);
}
