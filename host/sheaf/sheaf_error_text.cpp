#include "sheaf/sheaf_error_text.h"

namespace {

bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }

// The bytes of the first kSheafMaxQuotedCharacters characters. A run of
// stray continuation bytes counts by bytes, so the piece stays short for any
// input.
std::size_t QuotedLength(std::string_view text) {
    constexpr std::size_t kMaxBytes = 4 * kSheafMaxQuotedCharacters;
    std::size_t characters = 0;
    std::size_t i = 0;
    for (; i < text.size() && i < kMaxBytes; ++i) {
        if (StartsCharacter(text[i]) && ++characters > kSheafMaxQuotedCharacters) break;
    }
    if (i < text.size() && i == kMaxBytes)
        while (i > 0 && !StartsCharacter(text[i])) --i;
    return i;
}

}  // namespace

std::string SheafQuote(std::string_view text, char open, char close) {
    const std::size_t length = QuotedLength(text);
    const bool cut = length < text.size();
    std::string quoted;
    quoted.reserve(length + (cut ? 5 : 2));
    quoted += open;
    quoted.append(text.substr(0, length));
    if (cut) quoted += "...";
    quoted += close;
    return quoted;
}
