// The one writer of XML text both document implementations use, so a job
// file has the same bytes whichever parser built it: UTF-8 without a byte
// order mark or declaration, one line, empty elements as "<name .../>",
// attribute values in double quotes with & < > " escaped and tab, line feed
// and carriage return as character references (so they survive a reload),
// and one trailing line feed. Text XML cannot carry fails the whole output.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whether every code point of text may appear in an XML 1.0 document: tab,
// line feed, carriage return, U+0020..U+D7FF, U+E000..U+FFFD and
// U+10000..U+10FFFF. With 16-bit wchar_t, surrogates must come in pairs.
bool IsXmlText(std::wstring_view text);
// Whether utf8 is well-formed UTF-8 (no overlong forms, no surrogates) of
// code points IsXmlText accepts.
bool IsXmlUtf8(std::string_view utf8);

// UTF-8 of text; nullopt when IsXmlText is false.
std::optional<std::string> Utf8FromWide(std::wstring_view text);
// Wide text of utf8, which must be well-formed (as parsers deliver it);
// anything else gives U+FFFD for the bad bytes.
std::wstring WideFromUtf8(std::string_view utf8);

class CXmlSerializer {
  public:
    // Opens an element inside the element opened last (or as the root).
    void StartElement(std::wstring_view name);
    void StartElementUtf8(std::string_view name);
    // An attribute of the element just opened, before any child.
    void Attribute(std::wstring_view name, std::wstring_view value);
    void AttributeUtf8(std::string_view name, std::string_view value);
    // Closes the element opened last.
    void EndElement();
    // The finished text with its trailing line feed; nullopt when some text
    // could not be written, the calls did not nest, or nothing was written.
    std::optional<std::string> Finish();

  private:
    void OpenTag(std::string_view utf8Name);
    void CloseOpenStartTag();
    void AppendEscaped(std::string_view utf8Value);

    std::string out_;
    std::vector<std::string> open_;
    bool startTagOpen_ = false;
    bool failed_ = false;
    bool wroteRoot_ = false;
};
