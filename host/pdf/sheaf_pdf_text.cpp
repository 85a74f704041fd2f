/*
 * Writes numbers and text in the forms PDF syntax takes. Text in UTF-8 takes two steps:
 * SheafPdfWinAnsi turns each character into at most one byte, with '?' for what it cannot express,
 * and SheafPdfAppendLiteralString then escapes those bytes between parentheses. Wide text goes
 * straight into a hexadecimal UTF-16 string instead. The appending functions add to the caller's
 * string, and no state is kept between calls.
 */
#include "pdf/sheaf_pdf_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// Decodes one UTF-8 sequence at `i`; nothing for a malformed one (then `i`
// has moved past one byte).
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // The caller keeps i below s.size(). E2 82 AC builds up as 2, then 0x82, then 0x20AC, six bits
    // from each following byte.
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    std::size_t extra = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (s.size() - i < extra) return std::nullopt;
    for (std::size_t k = 0; k < extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Rejects a code point written in more bytes than it needs, such as C0 80 for 0, and
    // surrogates, which UTF-8 may not carry.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += extra;
    return cp;
}

// WinAnsi's bytes 0x80 to 0x9F; 0 where the byte has no character.
constexpr std::array<char16_t, 32> kWinAnsiHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The plain letters of Latin Extended-A (U+0100 to U+017F), without their
// marks; '?' where there is no single obvious letter.
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlLlLlNnNnNn?NnOoOoOo??RrRrRrSsSs"
    "SsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

char WinAnsiByte(char32_t cp) {
    if (cp == '\t') return ' ';
    if (cp >= 0x20 && cp < 0x7F) return static_cast<char>(cp);
    if (cp >= 0xA0 && cp <= 0xFF) return static_cast<char>(cp);
    // Searched before the plain letters, so U+0160 keeps its mark as byte 0x8A instead of becoming
    // S.
    for (std::size_t k = 0; k < kWinAnsiHigh.size(); ++k)
        if (kWinAnsiHigh[k] != 0 && kWinAnsiHigh[k] == cp) return static_cast<char>(0x80 + k);
    if (cp >= 0x100 && cp <= 0x17F) return kLatinExtendedA[cp - 0x100];
    switch (cp) {
        case 0x2010:  // hyphen
        case 0x2011:  // non-breaking hyphen
        case 0x2212:  // minus sign
            return '-';
        case 0x2002:  // en space
        case 0x2003:  // em space
        case 0x2009:  // thin space
        case 0x202F:  // narrow no-break space
            return ' ';
        case 0x2032:  // prime
            return '\'';
        case 0x2033:  // double prime
            return '"';
        default:
            return '?';
    }
}

void AppendHexUnit(std::string& out, char16_t unit) {
    constexpr char kHex[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

}  // namespace

void SheafPdfAppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) value = 0;
    // Rounded to thousandths first, so -0.0004 writes as 0, not -0.
    double rounded = std::round(value * 1000.0) / 1000.0;
    // -0.0 equals 0, so this assignment drops the sign.
    if (rounded == 0) rounded = 0;
    char buffer[64];
    // Fixed notation, because PDF numbers have no exponent form. The three places bring a decimal
    // point, which stops the trimming of zeros below: 100.000 becomes 100 and 2.500 becomes 2.5.
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 3);
    if (ec != std::errc{}) {
        out += '0';
        return;
    }
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
    out += text;
}

std::string SheafPdfWinAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::optional<char32_t> cp = NextCodePoint(utf8, i);
        // NextCodePoint has already stepped past one byte, so the loop moves on. A euro sign cut
        // short to E2 82 gives two question marks, one for each byte.
        if (!cp) {
            out += '?';
            continue;
        }
        if (*cp < 0x20 && *cp != '\t') continue;
        if (*cp >= 0x7F && *cp < 0xA0) continue;  // DEL and the C1 controls
        out += WinAnsiByte(*cp);
    }
    return out;
}

void SheafPdfAppendLiteralString(std::string& out, std::string_view bytes) {
    out += '(';
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            // Always three octal digits, so a digit that follows is not read as part of the
            // escape: byte 0x80 and then '1' gives \2001.
            out += '\\';
            out += static_cast<char>('0' + ((b >> 6) & 7));
            out += static_cast<char>('0' + ((b >> 3) & 7));
            out += static_cast<char>('0' + (b & 7));
        }
    }
    out += ')';
}

void SheafPdfAppendTextString(std::string& out, std::wstring_view text) {
    out += "<FEFF";
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto cp = static_cast<std::uint32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size()) {
                const auto low = static_cast<std::uint32_t>(text[i + 1]);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // D83D DE00 joins as 0x10000 + 0xF400 + 0x200 = 0x1F600.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
        }
        // A surrogate left over here had no partner; it becomes the replacement character, as half
        // a pair is not valid UTF-16.
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
        const std::size_t needed = cp >= 0x10000 ? 2 : 1;
        // A pair needs two units and is left out whole when only one remains, so the limit never
        // splits it. The closing bracket is still written.
        if (units + needed > kSheafPdfMaxTextUnits) break;
        units += needed;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            AppendHexUnit(out, static_cast<char16_t>(0xD800 + (cp >> 10)));
            AppendHexUnit(out, static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            AppendHexUnit(out, static_cast<char16_t>(cp));
        }
    }
    out += '>';
}
