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

SheafColor SheafApplyColorMode(SheafColor color, SheafColorMode mode) {
    switch (mode) {
        case SheafColorMode::kGrayscale: {
            // Rec. 601 luma in integers, rounded.
            const unsigned luma =
                (299u * color.red + 587u * color.green + 114u * color.blue + 500u) / 1000u;
            const auto level = static_cast<std::uint8_t>(luma);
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
