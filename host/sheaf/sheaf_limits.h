// What a Sheaf document may hold. Both readers and both writers enforce the
// same limits, so a document that can be written can always be read back,
// and no claimed count can make a reader allocate more than the file could
// really describe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sheaf/sheaf_document.h"

inline constexpr std::size_t kSheafMaxSheets = 10000;
inline constexpr std::size_t kSheafMaxItemsPerSheet = 100000;  // content and markup shapes apart
inline constexpr std::size_t kSheafMaxPointsPerShape = 100000;
inline constexpr std::size_t kSheafMaxPointsPerDocument = 2000000;  // every point of every shape
inline constexpr std::size_t kSheafMaxItemsPerDocument = 1000000;
inline constexpr std::size_t kSheafMaxTextBytes = 4096;  // UTF-8 bytes of one text
inline constexpr std::size_t kSheafMaxFileBytes = 64u * 1024u * 1024u;
// Paper extents, coordinates, radii, heights and pen widths stay within this
// magnitude (sheet units), so any transform to device units stays finite.
inline constexpr double kSheafMaxExtent = 1.0e6;
// The smallest paper extent: fitting a smaller sheet to a page would scale
// coordinates beyond what a double holds.
inline constexpr double kSheafMinExtent = 1.0e-3;
inline constexpr double kSheafMaxCoordinate = 1.0e7;
inline constexpr std::size_t kSheafMaxXmlDepth = 16;  // the text form nests four deep

// Checks a document against the limits and the shape rules (finite values,
// positive extents, at least two points to a polyline and three to an area,
// a known units code, text both forms can carry). Returns an empty text when the
// document is sound, otherwise what is wrong with it.
std::string SheafValidateDocument(const SheafDocument& document);

// The same checks for one sheet and one shape; the readers use them as they
// go, so errors name the first bad item.
std::string SheafValidatePaper(const SheafPaper& paper);
std::string SheafValidateShape(const SheafShape& shape);
std::string SheafValidatePenWidth(double penWidth);
// Text a document can carry in both forms: well-formed UTF-8 without
// surrogates, U+FFFE, U+FFFF or control characters other than tab, line
// feed and carriage return (the text form has no way to write those).
bool SheafIsValidText(const std::string& text);

// What keeps text from being one a document can carry, and on which line
// (counted from 1) the first fault stands.
enum class SheafTextFault { kNone, kControlCharacter, kInvalidUtf8, kNonCharacter };
struct SheafTextCheck {
    SheafTextFault fault = SheafTextFault::kNone;
    std::size_t line = 1;
};
SheafTextCheck SheafCheckText(std::string_view text);
