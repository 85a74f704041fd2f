// Case-insensitive comparison of Windows names for the fakes: the letters
// of the whole Basic Multilingual Plane fold as the platform's file names
// do.
#pragma once

#include <string>

#include "contract/ordinal_case.h"

namespace fake {

inline wchar_t FoldCase(wchar_t c) { return ordinal_case::Capital(c); }

inline std::wstring Folded(const std::wstring& text) {
    std::wstring out = text;
    for (wchar_t& c : out) c = FoldCase(c);
    return out;
}

struct LessIgnoringCase {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        return Folded(a) < Folded(b);
    }
};

}  // namespace fake
