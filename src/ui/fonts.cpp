/*
 * Reads a font's LOGFONTW, replaces only weight and height, and creates a separate font from it.
 */
#include "ui/fonts.h"

UniqueFont MakeFont(HFONT font, LONG weight, LONG height) {
    LOGFONTW description{};
    if (font == nullptr || ::GetObjectW(font, sizeof(description), &description) == 0) return {};
    description.lfWeight = weight;
    description.lfHeight = height;
    return UniqueFont(::CreateFontIndirectW(&description));
}
