// A small strict reader for the XML the text form uses: UTF-8 only,
// elements, attributes, character data, comments and the XML declaration.
// Document type declarations, CDATA sections, processing instructions and
// any entity beyond the five predefined ones and character references are
// refused, so no input can reach outside the bytes it is given or expand.
// It calls a handler as it goes and keeps no tree, so memory stays within
// what the handler builds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct SheafXmlAttribute {
    std::string_view name;
    std::string value;  // references decoded, white space normalised
};

inline constexpr std::size_t kSheafXmlMaxAttributes = 16;
inline constexpr std::size_t kSheafXmlMaxNameLength = 64;

class ISheafXmlHandler {
  public:
    virtual ~ISheafXmlHandler() = default;
    // Each returns an empty text to go on, or why the input is refused.
    virtual std::string StartElement(std::string_view name,
                                     std::span<const SheafXmlAttribute> attributes) = 0;
    // Character data of the innermost open element, references decoded and
    // line ends normalised; a run may come in several pieces.
    virtual std::string Text(std::string_view text) = 0;
    virtual std::string EndElement(std::string_view name) = 0;
};

// Parses the whole input; returns an empty text on success, otherwise the
// first problem as "line N: what". Nesting deeper than `maxDepth` is refused.
std::string SheafParseXml(std::span<const std::uint8_t> bytes, ISheafXmlHandler& handler,
                          std::size_t maxDepth);
