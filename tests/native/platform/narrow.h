// Wide text as UTF-8 for failure messages of the native tests, where
// wchar_t holds UTF-32 (Linux) or UTF-16 (Windows): a name keeps every
// character instead of being cut to bytes.
#pragma once

#include <cstddef>
#include <string>

#include "platform/utf8.h"

namespace nativetest {

inline std::string Narrow(const std::wstring& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() &&
            static_cast<char32_t>(text[i + 1]) >= 0xDC00 &&
            static_cast<char32_t>(text[i + 1]) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            ++i;
        }
        // A lone surrogate or no code point at all shows as the replacement
        // character.
        if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) c = 0xFFFD;
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace nativetest
