/*
 * Orders, matches and hashes texts by the capitals of their code units. CompareIgnoringCase asks
 * the platform on Win32 and otherwise uses CompareByTable, which passes differing units through
 * Capital. The equality and suffix tests rest on that comparison, while the hash goes through
 * Capital on every platform.
 */
#include "contract/ordinal_case.h"

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#include "contract/ordinal_case_table.inc"

int Sign(std::size_t a, std::size_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

namespace ordinal_case {

wchar_t Capital(wchar_t c) {
    const auto unit = static_cast<std::uint32_t>(c);
    // A 32-bit wchar_t can hold more, which would give a block index above 255.
    if (unit > 0xFFFF) return c;
    const std::uint8_t block = kCapitalBlockOf[unit >> 8];
    // Block 0 means the unit stays as it is, so real blocks are numbered from 1.
    if (block == 0) return c;
    return static_cast<wchar_t>(kCapitalBlocks[block - 1][unit & 0xFF]);
}

int CompareByTable(std::wstring_view a, std::wstring_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] == b[i]) continue;
        const auto x = static_cast<std::uint32_t>(Capital(a[i]));
        const auto y = static_cast<std::uint32_t>(Capital(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // With equal capitals throughout, the shorter text sorts first: "abc" against "ABCD" gives -1.
    return Sign(a.size(), b.size());
}

}  // namespace ordinal_case

int CompareIgnoringCase(std::wstring_view a, std::wstring_view b) {
#ifdef _WIN32
    // The platform counts in int: longer texts (never a path) go by the
    // table, which answers the same.
    constexpr std::size_t kMaxCount = 0x7FFFFFFF;
    if (a.size() <= kMaxCount && b.size() <= kMaxCount) {
        const int result = ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                                  static_cast<int>(b.size()), TRUE);
        // A failed call returns 0, which matches none of the three results and falls through to
        // the table.
        if (result == CSTR_LESS_THAN) return -1;
        if (result == CSTR_EQUAL) return 0;
        if (result == CSTR_GREATER_THAN) return 1;
    }
#endif
    return ordinal_case::CompareByTable(a, b);
}

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && CompareIgnoringCase(a, b) == 0;
}

bool EndsWithIgnoringCase(std::wstring_view text, std::wstring_view tail) {
    // The size test must come first, since the unsigned subtraction would wrap for a tail longer
    // than text.
    return text.size() >= tail.size() &&
           SameIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

std::size_t IgnoringCaseHash::operator()(std::wstring_view text) const {
    // FNV-1a over the capitals.
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t c : text) {
        hash ^= static_cast<std::uint32_t>(ordinal_case::Capital(c));
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}
