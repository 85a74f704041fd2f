// The papers offered for "Publish to PDF": no driver stands behind that
// destination, so its paper list is this table of standard sizes rather than
// a printer's answer. Each paper carries the platform's paper identifier
// where the platform has one, and 0 where it has none (the printing instance
// then goes by the stored size); sizes are in tenths of a millimetre,
// portrait (width not above height).
#pragma once

#include <cstdint>
#include <span>

struct StandardPaper {
    std::int16_t id;      // the platform's paper identifier, or 0
    const wchar_t* name;  // the name shown and stored
    std::int32_t width;   // tenths of a millimetre
    std::int32_t height;
};

// In the order the dialog lists them: ISO A, ISO B, the North American
// papers, the ANSI engineering sheets, then the architectural sheets.
std::span<const StandardPaper> StandardPapers();

// The paper a "Publish to PDF" destination starts on when the settings
// name none of the table: A4.
inline constexpr std::int16_t kStandardPaperDefaultId = 9;
