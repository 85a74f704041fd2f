// The sizes of the papers a page setup may name only by a driver paper
// identifier or a paper name, for a destination without a driver (the
// job's PDF): the common sheet sizes of the platform's paper identifiers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct StandardPaperSize {
    std::int32_t width = 0;  // tenths of a millimetre, portrait (width <= height)
    std::int32_t height = 0;
};

std::optional<StandardPaperSize> StandardPaperById(std::int16_t paperId);
// Names compared ignoring case ("A4", "Letter", "Tabloid", ...).
std::optional<StandardPaperSize> StandardPaperByName(std::wstring_view name);
