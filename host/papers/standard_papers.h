// The standard papers of a destination without a driver ("Publish to PDF").
// The host's print settings dialog offers this list, and stores a paper's
// identifier, name and size; the printing instance reads a page that names
// a paper only by its identifier or its name through the same table. Each
// paper carries the platform's paper identifier where the platform has one,
// and 0 where it has none; sizes are in tenths of a millimetre, portrait
// (width not above height).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct StandardPaper {
    std::int16_t id;      // the platform's paper identifier, or 0
    const wchar_t* name;  // the name shown and stored
    std::int32_t width;   // tenths of a millimetre
    std::int32_t height;
};

// In the order the dialog lists them: ISO A, ISO B, Japanese B, the North
// American papers, the ANSI engineering sheets, then the architectural
// sheets.
std::span<const StandardPaper> StandardPapers();

// The paper with the identifier (> 0); null when the table has none.
const StandardPaper* StandardPaperById(std::int16_t id);
// The paper of that name, ignoring case ("A4", "letter"); null when none.
const StandardPaper* StandardPaperByName(std::wstring_view name);

// The paper a "Publish to PDF" destination starts on when the settings
// name none of the table, and the one a page naming no known paper gets: A4.
inline constexpr std::int16_t kStandardPaperDefaultId = 9;
