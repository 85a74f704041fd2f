// Case-insensitive comparison of Windows names for the fakes.
#pragma once

#include <string>

namespace fake {

inline wchar_t FoldCase(wchar_t c) {
    return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
}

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
