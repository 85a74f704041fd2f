// Error texts of the Sheaf readers quote the input they refuse, but only a
// short piece of it: a document may hold megabytes where a name or a value
// is expected, and the text ends up in logs and message boxes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kSheafMaxQuotedCharacters = 64;

// `text` between `open` and `close`: at most kSheafMaxQuotedCharacters
// characters of it, UTF-8 sequences kept whole, followed by "..." when it
// was cut.
std::string SheafQuote(std::string_view text, char open = '"', char close = '"');
