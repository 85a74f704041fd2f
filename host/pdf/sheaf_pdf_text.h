// The text forms a PDF file needs: numbers in content streams, strings in
// the standard fonts' WinAnsi encoding, and UTF-16BE text strings for
// titles that any name can go into.
#pragma once

#include <string>
#include <string_view>

// A finite number with at most three decimals and no exponent, trailing
// zeros dropped ("12.5", "-3", "0"); a value that is not finite gives "0".
void SheafPdfAppendNumber(std::string& out, double value);

// UTF-8 text as WinAnsi bytes for a standard font. Characters outside the
// encoding become the nearest plain letter where one is obvious (Ł as L,
// ő as o) and '?' otherwise; tabs become spaces and other control
// characters are left out. Bytes that are not UTF-8 count as one '?' each.
std::string SheafPdfWinAnsi(std::string_view utf8);

// A string operand for a content stream: the bytes in parentheses, with
// parentheses and backslashes escaped and bytes outside printable ASCII as
// octal escapes.
void SheafPdfAppendLiteralString(std::string& out, std::string_view bytes);

// Text from the caller (UTF-16 where wchar_t is 16 bits, UTF-32 where it is
// 32) as a PDF text string: a hex string of UTF-16BE with a byte order
// mark. Unpaired surrogates and values beyond Unicode become U+FFFD. At
// most kSheafPdfMaxTextUnits code units are kept, never half a pair.
inline constexpr std::size_t kSheafPdfMaxTextUnits = 16000;
void SheafPdfAppendTextString(std::string& out, std::wstring_view text);
