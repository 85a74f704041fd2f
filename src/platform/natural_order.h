// Our own name comparisons, with the rules of the platform's: used where the
// platform's own is not available (the native tree).
#pragma once

#include <string_view>

// Case-insensitive; runs of decimal digits compare by their value, so "a2"
// sorts before "a10" (and "a01" equals "a1"). A strict weak order.
int CompareNaturalOrder(std::wstring_view a, std::wstring_view b);
// Case-insensitive, character by character.
int CompareIgnoringCaseOrder(std::wstring_view a, std::wstring_view b);
