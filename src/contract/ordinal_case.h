// Whether two texts are the same when case is ignored, as the platform
// compares file names: code unit by code unit, each letter of the Basic
// Multilingual Plane taken as its capital where the two are a pair of one
// another (so dotless i and long s stay letters of their own, and sharp s
// has no capital). Every decision of the module whether two paths or two
// job entries are the same goes through SameIgnoringCase.
//
// On Win32 the comparisons are the platform's own (CompareStringOrdinal);
// elsewhere they use a table that gives the same answers. Depends on
// nothing but the standard library.
#pragma once

#include <cstddef>
#include <string_view>

// Negative, 0 or positive as a sorts before, with or after b when case is
// ignored: by the capitals of the code units, then by length.
int CompareIgnoringCase(std::wstring_view a, std::wstring_view b);
bool SameIgnoringCase(std::wstring_view a, std::wstring_view b);
// text ends in tail, case ignored.
bool EndsWithIgnoringCase(std::wstring_view text, std::wstring_view tail);

// Texts that are the same ignoring case have the same hash, so a hashed set
// whose equality is SameIgnoringCase finds them. The hash goes by the table
// on every platform; on Win32 that rests on the table agreeing with the
// platform (the win32 tests check every code unit). Where a platform's own
// table differed, a duplicate could go unseen, but two different texts are
// never taken for one.
struct IgnoringCaseHash {
    std::size_t operator()(std::wstring_view text) const;
};
struct IgnoringCaseEqual {
    bool operator()(std::wstring_view a, std::wstring_view b) const {
        return SameIgnoringCase(a, b);
    }
};

namespace ordinal_case {

// The capital a code unit is compared as (itself for most); code points
// beyond the Basic Multilingual Plane are their own.
wchar_t Capital(wchar_t c);
// CompareIgnoringCase by the table, on every platform: what the native tree
// uses, and what the win32 tests hold against the platform's comparison.
int CompareByTable(std::wstring_view a, std::wstring_view b);

}  // namespace ordinal_case
