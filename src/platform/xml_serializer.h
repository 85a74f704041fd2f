// The one writer of XML text both document implementations use, so a job
// file has the same bytes whichever parser built it: UTF-8 without a byte
// order mark or declaration, one line, empty elements as "<name .../>",
// attribute values in double quotes with & < > " escaped and tab, line feed
// and carriage return as character references (so they survive a reload),
// and one trailing line feed. Text XML cannot carry fails the whole output.
#pragma once

#include <cstddef>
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
// The same into out, whose storage is reused.
void AssignWideFromUtf8(std::wstring& out, std::string_view utf8);

// Writes a document element by element, straight into its text: names and
// values are encoded and escaped as they come, with no document in between.
// Only one root element may be written.
class CXmlSerializer {
  public:
    // Room for about this many bytes of text, so a large document is not
    // copied while it grows.
    void Reserve(std::size_t bytes) { out_.reserve(bytes); }
    // Opens an element inside the element opened last (or as the root).
    void StartElement(std::wstring_view name);
    // An attribute of the element just opened, before any child; false (and
    // the whole output fails) when the name is empty, when name or value
    // holds text XML cannot carry, or when no start tag is open.
    bool Attribute(std::wstring_view name, std::wstring_view value);
    // Closes the element opened last.
    void EndElement();
    // Makes the whole output fail: for a value the caller refuses to write.
    void Fail() { failed_ = true; }
    // The finished text with its trailing line feed; nullopt when some text
    // could not be written, the calls did not nest, or nothing was written.
    std::optional<std::string> Finish();

  private:
    void CloseOpenStartTag();

    std::string out_;
    // Where each open element's name starts in out_ and how long it is.
    struct OpenName {
        std::size_t offset;
        std::size_t length;
    };
    std::vector<OpenName> open_;
    bool startTagOpen_ = false;
    bool failed_ = false;
    bool wroteRoot_ = false;
};
