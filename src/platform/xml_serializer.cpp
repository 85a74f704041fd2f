#include "platform/xml_serializer.h"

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

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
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

}  // namespace

bool IsXmlText(std::wstring_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        if (!NextCodePoint(text, i, c) || !IsXmlCodePoint(c)) return false;
    }
    return true;
}

bool IsXmlUtf8(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // Plain ASCII needs no decoding.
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
    // Most text is plain ASCII: one pass to check, one to copy.
    std::size_t plain = 0;
    while (plain < text.size() && text[plain] >= 0x20 && text[plain] < 0x80) ++plain;
    std::string out(plain, '\0');
    for (std::size_t i = 0; i < plain; ++i) out[i] = static_cast<char>(text[i]);
    for (std::size_t i = plain; i < text.size();) {
        char32_t c = 0;
        if (!NextCodePoint(text, i, c) || !IsXmlCodePoint(c)) return std::nullopt;
        AppendUtf8(out, c);
    }
    return out;
}

std::wstring WideFromUtf8(std::string_view utf8) {
    std::size_t plain = 0;
    while (plain < utf8.size() && static_cast<unsigned char>(utf8[plain]) < 0x80) ++plain;
    std::wstring out(plain, L'\0');
    for (std::size_t i = 0; i < plain; ++i) out[i] = static_cast<wchar_t>(utf8[i]);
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
    return out;
}

void CXmlSerializer::CloseOpenStartTag() {
    if (startTagOpen_) {
        out_ += '>';
        startTagOpen_ = false;
    }
}

void CXmlSerializer::OpenTag(std::string_view utf8Name) {
    if (utf8Name.empty() || (open_.empty() && wroteRoot_)) failed_ = true;
    CloseOpenStartTag();
    out_ += '<';
    out_ += utf8Name;
    open_.emplace_back(utf8Name);
    startTagOpen_ = true;
    wroteRoot_ = true;
}

void CXmlSerializer::StartElement(std::wstring_view name) {
    std::optional<std::string> utf8 = Utf8FromWide(name);
    if (!utf8) failed_ = true;
    OpenTag(utf8 ? *utf8 : std::string());
}

void CXmlSerializer::StartElementUtf8(std::string_view name) {
    if (!IsXmlUtf8(name)) failed_ = true;
    OpenTag(name);
}

void CXmlSerializer::AppendEscaped(std::string_view v) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char* escaped = nullptr;
        switch (v[i]) {
            case '&':
                escaped = "&amp;";
                break;
            case '<':
                escaped = "&lt;";
                break;
            case '>':
                escaped = "&gt;";
                break;
            case '"':
                escaped = "&quot;";
                break;
            case '\t':
                escaped = "&#9;";
                break;
            case '\n':
                escaped = "&#10;";
                break;
            case '\r':
                escaped = "&#13;";
                break;
            default:
                continue;
        }
        out_.append(v.data() + start, i - start);
        out_ += escaped;
        start = i + 1;
    }
    out_.append(v.data() + start, v.size() - start);
}

void CXmlSerializer::Attribute(std::wstring_view name, std::wstring_view value) {
    std::optional<std::string> utf8Name = Utf8FromWide(name);
    std::optional<std::string> utf8Value = Utf8FromWide(value);
    if (!utf8Name || !utf8Value) {
        failed_ = true;
        return;
    }
    AttributeUtf8(*utf8Name, *utf8Value);
}

void CXmlSerializer::AttributeUtf8(std::string_view name, std::string_view value) {
    if (!startTagOpen_ || name.empty() || !IsXmlUtf8(name) || !IsXmlUtf8(value)) {
        failed_ = true;
        return;
    }
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    AppendEscaped(value);
    out_ += '"';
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
        out_ += "</";
        out_ += open_.back();
        out_ += '>';
    }
    open_.pop_back();
}

std::optional<std::string> CXmlSerializer::Finish() {
    if (failed_ || !open_.empty() || !wroteRoot_) return std::nullopt;
    out_ += '\n';
    return std::move(out_);
}
