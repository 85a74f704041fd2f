#include "platform/xml_serializer.h"

#include <cstdint>
#include <cstring>

namespace {

bool IsXmlCodePoint(char32_t c) {
    if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
    if (c <= 0xD7FF) return true;
    if (c < 0xE000) return false;
    if (c <= 0xFFFD) return true;
    return c >= 0x10000 && c <= 0x10FFFF;
}

// Takes the next code point of text at i; false for a lone surrogate or a
// value beyond U+10FFFF.
bool NextCodePoint(std::wstring_view text, std::size_t& i, char32_t& c) {
    const auto unit = static_cast<char32_t>(text[i++]);
    if constexpr (sizeof(wchar_t) == 2) {
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i == text.size()) return false;
            const auto low = static_cast<char32_t>(text[i]);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            ++i;
            c = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            return true;
        }
    }
    c = unit;
    return !(unit >= 0xD800 && unit <= 0xDFFF) && unit <= 0x10FFFF;
}

// Decodes one UTF-8 sequence at i; false for a malformed one (i then points
// past its first byte).
bool NextUtf8(std::string_view s, std::size_t& i, char32_t& c) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) {
        c = b0;
        return true;
    }
    int extra = 0;
    char32_t min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        c = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        c = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        return false;
    }
    if (s.size() - i < static_cast<std::size_t>(extra)) return false;
    for (int k = 0; k < extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return false;
        c = (c << 6) | (b & 0x3F);
    }
    i += extra;
    return c >= min && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

void AppendWide(std::wstring& out, char32_t c) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (c >> 10));
            out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
            return;
        }
    }
    out += static_cast<wchar_t>(c);
}

// Whether each of the eight bytes of word is plain ASCII text: 0x20..0x7F.
bool IsPlainAsciiWord(std::uint64_t word) {
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    constexpr std::uint64_t kSpaces = 0x2020202020202020u;
    // With no high bit set, a byte below 0x20 borrows into its high bit.
    return (word & kHigh) == 0 && ((word - kSpaces) & ~word & kHigh) == 0;
}

// A character copied into an attribute value as it is.
bool IsPlainValueUnit(wchar_t unit) {
    return unit >= 0x20 && unit < 0x80 && unit != L'&' && unit != L'<' && unit != L'>' &&
           unit != L'"';
}

// The UTF-8 bytes of c in bytes; their number.
std::size_t EncodeUtf8(char32_t c, char (&bytes)[4]) {
    if (c < 0x80) {
        bytes[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | (c >> 12));
        bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    bytes[0] = static_cast<char>(0xF0 | (c >> 18));
    bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// The escaped form of unit in an attribute value, or null when it has none.
const char* EscapeOf(wchar_t unit) {
    switch (unit) {
        case L'&':
            return "&amp;";
        case L'<':
            return "&lt;";
        case L'>':
            return "&gt;";
        case L'"':
            return "&quot;";
        case L'\t':
            return "&#9;";
        case L'\n':
            return "&#10;";
        case L'\r':
            return "&#13;";
        default:
            return nullptr;
    }
}

// Appends text as UTF-8, escaping & < > " and tab, line feed and carriage
// return when escape is set; false for a code point XML cannot carry.
bool AppendXmlText(std::string& out, std::wstring_view text, bool escape) {
    const std::size_t n = text.size();
    std::size_t w = out.size();
    // Room for every remaining unit as one byte is kept at all times, so plain
    // ASCII is copied without a check; escapes and longer encodings make more.
    out.resize(w + n);
    char* p = out.data();
    auto write = [&](const char* bytes, std::size_t count, std::size_t unitsLeft) {
        if (out.size() - w < count + unitsLeft) {
            // The string's own growth keeps this amortised.
            out.resize(w + count + unitsLeft);
            p = out.data();
        }
        std::memcpy(p + w, bytes, count);
        w += count;
    };
    bool ok = true;
    for (std::size_t i = 0; i < n;) {
        const wchar_t unit = text[i];
        if (escape ? IsPlainValueUnit(unit) : (unit >= 0x20 && unit < 0x80)) {
            p[w++] = static_cast<char>(unit);
            ++i;
            continue;
        }
        if (const char* escaped = escape ? EscapeOf(unit) : nullptr) {
            ++i;
            write(escaped, std::strlen(escaped), n - i);
            continue;
        }
        char32_t c = 0;
        if (!NextCodePoint(text, i, c) || !IsXmlCodePoint(c)) {
            ok = false;
            break;
        }
        char bytes[4];
        write(bytes, EncodeUtf8(c, bytes), n - i);
    }
    out.resize(w);
    return ok;
}

}  // namespace

bool IsXmlText(std::wstring_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        if (!NextCodePoint(text, i, c) || !IsXmlCodePoint(c)) return false;
    }
    return true;
}

bool IsXmlUtf8(std::string_view utf8) {
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        // Plain ASCII needs no decoding, and is checked eight bytes at once.
        std::uint64_t word = 0;
        if (n - i >= sizeof word) {
            std::memcpy(&word, utf8.data() + i, sizeof word);
            if (IsPlainAsciiWord(word)) {
                i += sizeof word;
                continue;
            }
        }
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b >= 0x20 && b < 0x80) {
            ++i;
            continue;
        }
        char32_t c = 0;
        if (!NextUtf8(utf8, i, c) || !IsXmlCodePoint(c)) return false;
    }
    return true;
}

std::optional<std::string> Utf8FromWide(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    if (!AppendXmlText(out, text, false)) return std::nullopt;
    return out;
}

void AssignWideFromUtf8(std::wstring& out, std::string_view utf8) {
    std::size_t plain = 0;
    while (plain < utf8.size() && static_cast<unsigned char>(utf8[plain]) < 0x80) ++plain;
    out.resize(plain);
    wchar_t* p = out.data();
    for (std::size_t i = 0; i < plain; ++i) p[i] = static_cast<wchar_t>(utf8[i]);
    for (std::size_t i = plain; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<wchar_t>(b);
            ++i;
            continue;
        }
        char32_t c = 0;
        if (!NextUtf8(utf8, i, c)) c = 0xFFFD;
        AppendWide(out, c);
    }
}

std::wstring WideFromUtf8(std::string_view utf8) {
    std::wstring out;
    AssignWideFromUtf8(out, utf8);
    return out;
}

void CXmlSerializer::CloseOpenStartTag() {
    if (startTagOpen_) {
        out_ += '>';
        startTagOpen_ = false;
    }
}

void CXmlSerializer::StartElement(std::wstring_view name) {
    if (name.empty() || (open_.empty() && wroteRoot_)) failed_ = true;
    CloseOpenStartTag();
    out_ += '<';
    const std::size_t offset = out_.size();
    if (!AppendXmlText(out_, name, false)) failed_ = true;
    open_.push_back({offset, out_.size() - offset});
    startTagOpen_ = true;
    wroteRoot_ = true;
}

bool CXmlSerializer::Attribute(std::wstring_view name, std::wstring_view value) {
    if (!startTagOpen_ || name.empty()) {
        failed_ = true;
        return false;
    }
    out_ += ' ';
    if (!AppendXmlText(out_, name, false)) {
        failed_ = true;
        return false;
    }
    out_ += "=\"";
    if (!AppendXmlText(out_, value, true)) {
        failed_ = true;
        return false;
    }
    out_ += '"';
    return true;
}

void CXmlSerializer::EndElement() {
    if (open_.empty()) {
        failed_ = true;
        return;
    }
    if (startTagOpen_) {
        out_ += "/>";
        startTagOpen_ = false;
    } else {
        const OpenName name = open_.back();
        out_ += "</";
        out_.append(out_, name.offset, name.length);
        out_ += '>';
    }
    open_.pop_back();
}

std::optional<std::string> CXmlSerializer::Finish() {
    if (failed_ || !open_.empty() || !wroteRoot_) return std::nullopt;
    out_ += '\n';
    return std::move(out_);
}
