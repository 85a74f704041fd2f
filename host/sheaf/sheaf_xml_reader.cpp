/*
 * Reads XML in one forward pass and reports it to a handler as start, text and end calls. A
 * single-use Parser checks the characters of the whole input, then consumes the optional
 * declaration, comments and white space, the root element and what trails it, in that order. Its
 * methods share the cursor pos_ and return false once error_ is set, which Run hands back.
 * Character data gathers in text_ and is flushed before a tag is reported, so calls arrive in
 * document order. The handler may already have received calls when an error is returned.
 */
#include "sheaf/sheaf_xml_reader.h"

#include <vector>

#include "platform/utf8.h"
#include "sheaf/sheaf_error_text.h"
#include "sheaf/sheaf_limits.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Names are limited to ASCII: a byte of a multi-byte character ends a name, or is refused where
// one must start.
bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// The characters XML allows, checked once over the whole input: the text a
// document can carry (well-formed UTF-8 without surrogates, no control
// characters but tab, line feed and carriage return, no U+FFFE or U+FFFF).
std::string CheckCharacters(std::string_view s, std::size_t& badLine) {
    // badLine is written on success too, so the caller looks at it only when the returned text is
    // not empty.
    const SheafTextCheck check = SheafCheckText(s);
    badLine = check.line;
    switch (check.fault) {
        case SheafTextFault::kNone:
            return {};
        case SheafTextFault::kControlCharacter:
            return "a control character is not allowed in XML";
        case SheafTextFault::kNonCharacter:
            return "a non-character is not allowed in XML";
        case SheafTextFault::kInvalidUtf8:
            break;
    }
    return "the text is not valid UTF-8";
}

// Needed besides the check over the whole input, which sees only the bytes as written: "&#0;" is
// plain ASCII there and shows its code point only once decoded.
bool IsXmlChar(std::uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Holds a view of the input and a reference to the handler, so both must outlive the parse.
// Element and attribute names passed on are views into that input, not copies.
class Parser {
  public:
    Parser(std::string_view input, ISheafXmlHandler& handler, std::size_t maxDepth)
        : s_(input), handler_(handler), maxDepth_(maxDepth) {}

    std::string Run() {
        // The byte order mark is skipped by moving the cursor, so "<?xml" is still recognised
        // directly after it.
        if (s_.size() >= 3 && s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        std::size_t badLine = 0;
        // Built here rather than by Fail, which counts lines up to pos_, and pos_ is still at the
        // start.
        if (std::string e = CheckCharacters(s_, badLine); !e.empty())
            return "line " + std::to_string(badLine) + ": " + e;
        // The white space test keeps a longer target such as "<?xml-stylesheet" from passing as a
        // declaration; Misc then refuses it as a processing instruction.
        if (Starts("<?xml") && pos_ + 5 < s_.size() && IsSpace(s_[pos_ + 5])) {
            if (!Declaration()) return error_;
        }
        if (!Misc()) return error_;
        if (!Starts("<")) return Fail("the document has no root element");
        if (!Element()) return error_;
        if (!Misc()) return error_;
        // A second root element ends here too, because Misc stops at markup it does not consume.
        if (pos_ != s_.size()) return Fail("only comments and white space may follow the root");
        return {};
    }

  private:
    // Near the end substr yields a shorter piece that cannot match, so callers need no length
    // test. It throws if pos_ is past the end, so each advance must keep pos_ at or below
    // s_.size().
    bool Starts(std::string_view t) const { return s_.substr(pos_, t.size()) == t; }

    std::string Fail(const std::string& what) {
        if (error_.empty()) {
            std::size_t line = 1;
            for (std::size_t i = 0; i < pos_ && i < s_.size(); ++i)
                if (s_[i] == '\n') ++line;
            error_ = "line " + std::to_string(line) + ": " + what;
        }
        return error_;
    }
    bool Failed(const std::string& what) {
        Fail(what);
        return false;
    }
    // A refusal by the handler gets the line of the cursor, which has already passed the tag being
    // reported.
    bool FromHandler(std::string e) {
        if (e.empty()) return true;
        return Failed(e);
    }

    void SkipSpace() {
        while (pos_ < s_.size() && IsSpace(s_[pos_])) ++pos_;
    }

    bool Name(std::string_view& name) {
        const std::size_t start = pos_;
        if (pos_ >= s_.size() || !IsNameStart(s_[pos_])) return Failed("a name is expected");
        while (pos_ < s_.size() && IsNameChar(s_[pos_])) ++pos_;
        // A name of 64 bytes passes and one of 65 fails.
        if (pos_ - start > kSheafXmlMaxNameLength) return Failed("a name is too long");
        name = s_.substr(start, pos_ - start);
        return true;
    }

    // "<?xml version="1.0" encoding="UTF-8" standalone="yes"?>", each part
    // after the version optional.
    bool Declaration() {
        pos_ += 5;
        std::vector<SheafXmlAttribute> attributes;
        if (!Attributes(attributes, "?>")) return false;
        pos_ += 2;
        // next only moves forward, which enforces the order. With version and standalone, version
        // sets it to 1, the inner loop skips encoding to reach 2, and standalone is accepted. An
        // encoding after standalone runs next to 3 and fails.
        std::size_t next = 0;
        const char* const order[] = {"version", "encoding", "standalone"};
        for (const SheafXmlAttribute& a : attributes) {
            while (next < 3 && a.name != order[next]) ++next;
            if (next == 3) return Failed("the XML declaration is malformed");
            if (next == 0 && a.value != "1.0") return Failed("only XML version 1.0 is read");
            if (next == 1) {
                std::string lower;
                for (char c : a.value) lower += (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
                if (lower != "utf-8") return Failed("only UTF-8 documents are read");
            }
            if (next == 2 && a.value != "yes" && a.value != "no")
                return Failed("the XML declaration is malformed");
            ++next;
        }
        // The order check alone would accept a declaration that starts with encoding, since it may
        // skip version.
        if (attributes.empty() || attributes[0].name != "version")
            return Failed("the XML declaration needs a version");
        return true;
    }

    // Comments and white space between markup outside the root.
    bool Misc() {
        for (;;) {
            SkipSpace();
            if (Starts("<!--")) {
                if (!Comment()) return false;
            } else if (Starts("<?")) {
                return Failed("processing instructions are not supported");
            } else if (Starts("<!DOCTYPE") || Starts("<!doctype")) {
                return Failed("document type declarations are not allowed");
            } else {
                // End of input also lands here; the caller decides whether what follows is
                // acceptable.
                return true;
            }
        }
    }

    bool Comment() {
        pos_ += 4;
        // The search starts behind "<!--", so the opening dashes cannot also close the comment.
        // The first "--" must be followed by '>', so a comment ending in "--->" is refused as
        // well.
        const std::size_t end = s_.find("--", pos_);
        if (end == std::string_view::npos) return Failed("a comment is not closed");
        if (end + 2 >= s_.size() || s_[end + 2] != '>')
            return Failed("a comment must not contain \"--\"");
        pos_ = end + 3;
        return true;
    }

    // A reference after '&': the five predefined entities and character
    // references; anything else is refused.
    bool Reference(std::string& out) {
        ++pos_;
        const std::size_t end = s_.find(';', pos_);
        // Ten characters fit the longest accepted form, "#x" with eight digits.
        if (end == std::string_view::npos || end - pos_ > 10)
            return Failed("a reference is not closed by ';'");
        const std::string_view ref = s_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (ref == "lt") return out += '<', true;
        if (ref == "gt") return out += '>', true;
        if (ref == "amp") return out += '&', true;
        if (ref == "quot") return out += '"', true;
        if (ref == "apos") return out += '\'', true;
        if (ref.size() < 2 || ref[0] != '#') return Failed("unknown entity reference");
        // Only a lower-case x marks hexadecimal; "#X41" is taken as decimal and fails at the X.
        const bool hex = ref[1] == 'x';
        const std::string_view digits = ref.substr(hex ? 2 : 1);
        // Eight digits cannot overflow 32 bits in either base, so the range check can wait until
        // after the loop. For "#x41" cp goes 4, then 4 * 16 + 1 = 65, which is 'A'.
        if (digits.empty() || digits.size() > 8)
            return Failed("a character reference is malformed");
        std::uint32_t cp = 0;
        for (char c : digits) {
            std::uint32_t d;
            if (c >= '0' && c <= '9')
                d = static_cast<std::uint32_t>(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                d = static_cast<std::uint32_t>(c - 'a' + 10);
            else if (hex && c >= 'A' && c <= 'F')
                d = static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return Failed("a character reference is malformed");
            cp = cp * (hex ? 16 : 10) + d;
        }
        if (!IsXmlChar(cp)) return Failed("a character reference names no XML character");
        AppendUtf8(out, cp);
        return true;
    }

    // Attributes up to `close` (not consumed).
    bool Attributes(std::vector<SheafXmlAttribute>& attributes, std::string_view close) {
        for (;;) {
            // Noted before the space is skipped: the closing mark may follow directly, as in <a/>,
            // but a="1"b="2" is refused.
            const bool spaced = pos_ < s_.size() && IsSpace(s_[pos_]);
            SkipSpace();
            if (pos_ >= s_.size()) return Failed("a tag is not closed");
            if (Starts(close) || (close == ">" && Starts("/>"))) return true;
            if (!spaced) return Failed("attributes must be separated by white space");
            SheafXmlAttribute a;
            if (!Name(a.name)) return false;
            SkipSpace();
            if (pos_ >= s_.size() || s_[pos_] != '=') return Failed("'=' is expected");
            ++pos_;
            SkipSpace();
            if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\''))
                return Failed("an attribute value must be quoted");
            const char quote = s_[pos_++];
            for (;;) {
                if (pos_ >= s_.size()) return Failed("an attribute value is not closed");
                const char c = s_[pos_];
                if (c == quote) break;
                if (c == '<') return Failed("'<' is not allowed in an attribute value");
                if (c == '&') {
                    // Decoded characters bypass the checks below, so "&#10;" stays a line feed
                    // while a typed one becomes a space, and "&quot;" does not end the value.
                    if (!Reference(a.value)) return false;
                    continue;
                }
                // Attribute value normalisation: each white space character,
                // and a CR LF pair, becomes one space.
                if (c == '\r' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '\n') ++pos_;
                a.value += IsSpace(c) ? ' ' : c;
                ++pos_;
            }
            ++pos_;
            // A plain scan is enough, as the list never exceeds kSheafXmlMaxAttributes.
            for (const SheafXmlAttribute& other : attributes)
                if (other.name == a.name) return Failed("an attribute is given twice");
            if (attributes.size() >= kSheafXmlMaxAttributes)
                return Failed("an element has too many attributes");
            attributes.push_back(std::move(a));
        }
    }

    bool FlushText() {
        // No call is made for empty text, so <a></a> reports just a start and an end.
        if (text_.empty()) return true;
        std::string piece;
        piece.swap(text_);
        return FromHandler(handler_.Text(piece));
    }

    // The root element and everything inside it, without recursion, so
    // the depth limit is the only bound on nesting.
    bool Element() {
        std::vector<std::string_view> open;
        // The body runs once with nothing open, to take the root's start tag. An empty root such
        // as <r/> leaves the stack empty and ends the loop at once.
        do {
            if (Starts("</")) {
                if (open.empty()) return Failed("an end tag comes before any start tag");
                if (!FlushText()) return false;
                pos_ += 2;
                std::string_view name;
                if (!Name(name)) return false;
                SkipSpace();
                if (pos_ >= s_.size() || s_[pos_] != '>') return Failed("'>' is expected");
                ++pos_;
                if (name != open.back()) {
                    std::string what(1, '<');
                    what += SheafQuote(name, '/', '>');
                    what += " closes ";
                    what += SheafQuote(open.back(), '<', '>');
                    return Failed(what);
                }
                if (!FromHandler(handler_.EndElement(name))) return false;
                open.pop_back();
            } else if (Starts("<!--")) {
                // Pending text is not flushed here, so "a<!--x-->b" adds up to "ab".
                if (!Comment()) return false;
            } else if (Starts("<![CDATA[")) {
                return Failed("CDATA sections are not supported");
            } else if (Starts("<!")) {
                // Must come after the tests for comments and CDATA, which share the prefix "<!".
                return Failed("declarations are not allowed inside the document");
            } else if (Starts("<?")) {
                return Failed("processing instructions are not supported");
            } else if (Starts("<")) {
                if (!FlushText()) return false;
                ++pos_;
                std::string_view name;
                if (!Name(name)) return false;
                std::vector<SheafXmlAttribute> attributes;
                if (!Attributes(attributes, ">")) return false;
                const bool empty = Starts("/>");
                pos_ += empty ? 2 : 1;
                // Tested before the handler hears of the element, and for empty elements too. With
                // a maxDepth of 2, the third level gives 2 + 1 > 2 and is refused; 0 refuses even
                // the root.
                if (open.size() + 1 > maxDepth_) return Failed("elements are nested too deeply");
                if (!FromHandler(handler_.StartElement(name, attributes))) return false;
                if (empty) {
                    if (!FromHandler(handler_.EndElement(name))) return false;
                } else {
                    open.push_back(name);
                }
            } else if (open.empty()) {
                return Failed("text outside the root element");
            } else if (s_[pos_] == '&') {
                // The decoded character goes straight into text_, so "&lt;" cannot start a tag and
                // "&#13;" is not turned into a line feed.
                if (!Reference(text_)) return false;
            } else {
                const char c = s_[pos_];
                if (c == ']' && Starts("]]>")) return Failed("\"]]>\" is not allowed in text");
                if (c == '\r') {
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\n') ++pos_;
                    text_ += '\n';
                } else {
                    text_ += c;
                }
                ++pos_;
                // Long runs go to the handler in pieces, so it can stop early.
                if (text_.size() >= 4096 && !FlushText()) return false;
            }
            // Guarantees a readable byte at pos_ for the next round, which indexes s_ without a
            // test of its own.
            if (!open.empty() && pos_ >= s_.size()) return Failed("the document ends too early");
        } while (!open.empty());
        return true;
    }

    std::string_view s_;
    ISheafXmlHandler& handler_;
    std::size_t maxDepth_;
    std::size_t pos_ = 0;
    std::string text_;
    std::string error_;
};

}  // namespace

std::string SheafParseXml(std::span<const std::uint8_t> bytes, ISheafXmlHandler& handler,
                          std::size_t maxDepth) {
    // Views the caller's bytes without copying them; they must stay unchanged until the call
    // returns.
    const std::string_view input(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return Parser(input, handler, maxDepth).Run();
}
