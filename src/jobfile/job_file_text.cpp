#include "jobfile/job_file_text.h"

#include <array>

#include "platform/utf8.h"
#include "platform/xml_serializer.h"

namespace {

using job_file_limits::kMaxDepth;
using job_file_limits::kMaxFileBytes;
using job_file_limits::kMaxValueLength;

enum class Encoding { Utf8, Latin1, Windows1252 };

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::optional<std::string> Utf8FromUtf16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(bytes.size() / 2 + bytes.size() / 8);
    auto unitAt = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (char32_t{a} << 8 | b) : (char32_t{b} << 8 | a);
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t c = unitAt(i);
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 3 >= bytes.size()) return std::nullopt;
            const char32_t low = unitAt(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return std::nullopt;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// windows-1252 for 0x80..0x9F; 0 marks the five bytes it leaves undefined.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<std::string> Utf8FromSingleByte(std::string_view bytes, Encoding encoding) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        char32_t c = b;
        if (encoding == Encoding::Windows1252 && b >= 0x80 && b <= 0x9F) {
            c = kWindows1252High[b - 0x80];
            if (c == 0) return std::nullopt;
        }
        AppendUtf8(out, c);
    }
    return out;
}

struct Declaration {
    std::size_t length = 0;  // 0: the text has none
    std::string_view encoding;
};

// Reads an XML declaration at the start of text (ASCII in every accepted
// encoding). nullopt for a malformed one.
std::optional<Declaration> ReadDeclaration(std::string_view text) {
    Declaration d;
    if (text.size() < 6 || text.substr(0, 5) != "<?xml" || !IsXmlSpace(text[5])) return d;
    const std::size_t end = text.find("?>");
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view body = text.substr(5, end - 5);
    // version, then optionally encoding, then optionally standalone.
    int stage = 0;
    std::size_t i = 0;
    while (true) {
        const std::size_t before = i;
        while (i < body.size() && IsXmlSpace(body[i])) ++i;
        if (i == body.size()) break;
        if (i == before) return std::nullopt;  // pseudo-attributes are separated by space
        const std::size_t nameStart = i;
        while (i < body.size() && body[i] != '=' && !IsXmlSpace(body[i])) ++i;
        const std::string_view name = body.substr(nameStart, i - nameStart);
        while (i < body.size() && IsXmlSpace(body[i])) ++i;
        if (i == body.size() || body[i] != '=') return std::nullopt;
        ++i;
        while (i < body.size() && IsXmlSpace(body[i])) ++i;
        if (i == body.size() || (body[i] != '"' && body[i] != '\'')) return std::nullopt;
        const char quote = body[i++];
        const std::size_t valueEnd = body.find(quote, i);
        if (valueEnd == std::string_view::npos) return std::nullopt;
        const std::string_view value = body.substr(i, valueEnd - i);
        i = valueEnd + 1;
        if (name == "version" && stage == 0) {
            if (value != "1.0") return std::nullopt;
            stage = 1;
        } else if (name == "encoding" && stage == 1 && !value.empty()) {
            d.encoding = value;
            stage = 2;
        } else if (name == "standalone" && (stage == 1 || stage == 2)) {
            if (value != "yes" && value != "no") return std::nullopt;
            stage = 3;
        } else {
            return std::nullopt;
        }
    }
    if (stage == 0) return std::nullopt;
    for (char c : text.substr(0, end + 2))
        if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
    d.length = end + 2;
    return d;
}

// The characters a start tag is walked by: quotes, '>', '/' and '<'.
constexpr auto kTagMarkup = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : {'"', '\'', '>', '/', '<'}) table[c] = true;
    return table;
}();
bool IsTagMarkup(char c) { return kTagMarkup[static_cast<unsigned char>(c)]; }

// Number of code points in a run of well-formed UTF-8.
std::size_t CodePoints(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Number of characters a run of well-formed UTF-8 markup text reads back
// as: each reference ("&amp;", "&#10;") gives one character, and so does a
// line end of CR LF, which the parser joins.
std::size_t DecodedLength(std::string_view utf8) {
    std::size_t n = 0;
    const std::size_t size = utf8.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char c = utf8[i];
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
        if (c == '&') {
            // A well-formed reference ends at the next ';'; anything else the
            // parser refuses, so its length does not matter.
            const std::size_t end = utf8.find(';', i + 1);
            if (end != std::string_view::npos) i = end;
        } else if (c == '\r' && i + 1 < size && utf8[i + 1] == '\n') {
            ++i;
        }
        ++n;
    }
    return n;
}

// Walks the markup of text (UTF-8 without declaration) far enough to apply
// the limits and to refuse declarations. Well-formedness is left to the
// parser; anything this walk cannot follow is refused.
bool WithinLimits(std::string_view text) {
    std::size_t depth = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skipPast = [&](std::string_view terminator) {
        const std::size_t end = text.find(terminator, i);
        if (end == std::string_view::npos) return false;
        i = end + terminator.size();
        return true;
    };
    while (i < n) {
        if (text[i] != '<') {
            std::size_t end = text.find('<', i);
            if (end == std::string_view::npos) end = n;
            // No run decodes to more characters than it has bytes.
            if (end - i > kMaxValueLength &&
                DecodedLength(text.substr(i, end - i)) > kMaxValueLength)
                return false;
            i = end;
            continue;
        }
        const std::string_view rest = text.substr(i);
        if (rest.substr(0, 4) == "<!--") {
            i += 4;
            if (!skipPast("-->")) return false;
        } else if (rest.substr(0, 9) == "<![CDATA[") {
            const std::size_t start = i + 9;
            i = start;
            if (!skipPast("]]>")) return false;
            if (CodePoints(text.substr(start, i - 3 - start)) > kMaxValueLength) return false;
        } else if (rest.substr(0, 2) == "<!") {
            // A document type declaration or any other markup declaration.
            return false;
        } else if (rest.substr(0, 2) == "<?") {
            i += 2;
            if (!skipPast("?>")) return false;
        } else if (rest.substr(0, 2) == "</") {
            if (depth == 0) return false;
            --depth;
            i += 2;
            if (!skipPast(">")) return false;
        } else {
            // A start tag: names, '=' and quoted values up to '>' or "/>".
            ++i;
            bool closed = false;
            while (i < n && !closed) {
                // Names, '=' and white space need no look.
                while (i < n && !IsTagMarkup(text[i])) ++i;
                if (i == n) break;
                const char c = text[i];
                if (c == '"' || c == '\'') {
                    const std::size_t end = text.find(c, i + 1);
                    if (end == std::string_view::npos) return false;
                    if (end - i - 1 > kMaxValueLength &&
                        DecodedLength(text.substr(i + 1, end - i - 1)) > kMaxValueLength)
                        return false;
                    i = end + 1;
                } else if (c == '>') {
                    if (++depth > kMaxDepth) return false;
                    ++i;
                    closed = true;
                } else if (c == '/' && i + 1 < n && text[i + 1] == '>') {
                    if (depth + 1 > kMaxDepth) return false;
                    i += 2;
                    closed = true;
                } else if (c == '<') {
                    return false;
                } else {
                    ++i;
                }
            }
            if (!closed) return false;
        }
    }
    return true;
}

}  // namespace

bool FitsJobValueLimit(std::wstring_view value) {
    if (value.size() <= kMaxValueLength) return true;
    std::size_t n = 0;
    for (const wchar_t unit : value) {
        // The low half of a surrogate pair adds no character (a lone one
        // makes the value unwritable anyway).
        if constexpr (sizeof(wchar_t) == 2) {
            if (unit >= 0xDC00 && unit <= 0xDFFF) continue;
        }
        ++n;
    }
    return n <= kMaxValueLength;
}

std::optional<std::string> PrepareJobFileText(std::string owned) {
    const std::string_view bytes = owned;
    if (bytes.size() > kMaxFileBytes) return std::nullopt;

    std::string converted;
    std::string_view text;
    bool inPlace = false;
    std::optional<Declaration> declaration;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        text = bytes.substr(3);
        declaration = ReadDeclaration(text);
        if (!declaration ||
            (!declaration->encoding.empty() && !EqualsIgnoringCase(declaration->encoding, "UTF-8")))
            return std::nullopt;
    } else if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        std::optional<std::string> utf8 = Utf8FromUtf16(bytes.substr(2), bytes[0] == '\xFE');
        if (!utf8) return std::nullopt;
        converted = std::move(*utf8);
        text = converted;
        declaration = ReadDeclaration(text);
        if (!declaration || (!declaration->encoding.empty() &&
                             !EqualsIgnoringCase(declaration->encoding, "UTF-16")))
            return std::nullopt;
    } else {
        declaration = ReadDeclaration(bytes);
        if (!declaration) return std::nullopt;
        const std::string_view name = declaration->encoding;
        Encoding encoding = Encoding::Utf8;
        if (name.empty() || EqualsIgnoringCase(name, "UTF-8")) {
            encoding = Encoding::Utf8;
        } else if (EqualsIgnoringCase(name, "ISO-8859-1")) {
            encoding = Encoding::Latin1;
        } else if (EqualsIgnoringCase(name, "windows-1252")) {
            encoding = Encoding::Windows1252;
        } else {
            return std::nullopt;
        }
        if (encoding == Encoding::Utf8) {
            text = bytes;
            inPlace = true;
        } else {
            std::optional<std::string> utf8 = Utf8FromSingleByte(bytes, encoding);
            if (!utf8) return std::nullopt;
            converted = std::move(*utf8);
            text = converted;
        }
    }
    // The declaration is ASCII, so it has the same length in the UTF-8 text.
    text.remove_prefix(declaration->length);
    // The limit holds for the text the parser gets too, which is longer than
    // the file for some encodings.
    if (text.size() > kMaxFileBytes || !IsXmlUtf8(text) || !WithinLimits(text)) return std::nullopt;
    if (inPlace) {
        owned.erase(0, declaration->length);
        return owned;
    }
    return std::string(text);
}
