/*
 * Turns colours into what a mode prints, through one integer luma. Fills differ from lines only in
 * black and white, and hand the other modes to the line function.
 */
#include "sheaf/sheaf_color_mode.h"

SheafColorMode SheafColorModeFromCode(std::int32_t code) {
    switch (code) {
        case 1:
            return SheafColorMode::kBlackAndWhite;
        case 2:
            return SheafColorMode::kGrayscale;
        default:
            return SheafColorMode::kColor;
    }
}

namespace {

// Rec. 601 luma in integers, rounded.
std::uint8_t Luma(SheafColor c) {
    // The weights add up to 1000, so white gives 255500 / 1000 = 255 and the cast cannot overflow.
    return static_cast<std::uint8_t>((299u * c.red + 587u * c.green + 114u * c.blue + 500u) /
                                     1000u);
}

}  // namespace

SheafColor SheafApplyColorMode(SheafColor color, SheafColorMode mode) {
    switch (mode) {
        case SheafColorMode::kGrayscale: {
            const std::uint8_t level = Luma(color);
            return {level, level, level};
        }
        case SheafColorMode::kBlackAndWhite:
            if (color == SheafColor{255, 255, 255}) return color;
            return {0, 0, 0};
        case SheafColorMode::kColor:
            break;
    }
    return color;
}

SheafColor SheafApplyColorModeToFill(SheafColor color, SheafColorMode mode) {
    if (mode != SheafColorMode::kBlackAndWhite) return SheafApplyColorMode(color, mode);
    // Pure red has luma 76 and fills black; pure green has 150 and fills white.
    return Luma(color) < 128 ? SheafColor{0, 0, 0} : SheafColor{255, 255, 255};
}
