// UTF-8 encoding of single code points, for the writers of our own text files.
#pragma once

#include <string>

// Appends the UTF-8 bytes of code point c (at most U+10FFFF; the caller
// decides what to do with surrogates).
void AppendUtf8(std::string& out, char32_t c);
