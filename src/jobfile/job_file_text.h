// What the module checks in a job file before any parser sees it, so both
// platforms refuse the same files: the encoding, a document type declaration
// (never allowed: it could pull in other files or expand entities), and the
// module's size limits. The result is the text as UTF-8 without a byte order
// mark or declaration, which every parser reads the same way.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace job_file_limits {
// A job file larger than this is unreadable (some 12,000 typical entries).
// Both parsers refuse a document beyond 10,000,000 bytes (libxml2 without
// XML_PARSE_HUGE, and the MSXML of Wine, which is built on it), so the
// module's own limit stays below that.
inline constexpr std::size_t kMaxFileBytes = 8u * 1024u * 1024u;
// The longest attribute value or text run, in characters as it reads back
// (after references are decoded; a long path is at most 32,767).
inline constexpr std::size_t kMaxValueLength = 32768;
// The deepest element nesting; job files have two levels.
inline constexpr std::size_t kMaxDepth = 32;
}  // namespace job_file_limits

// Whether a value of this text is within kMaxValueLength characters, counted
// as the reader counts them (a UTF-16 surrogate pair is one character), so
// the writer refuses what the reader would.
bool FitsJobValueLimit(std::wstring_view value);

// Accepted encodings: UTF-8 with or without a byte order mark, UTF-16 of
// either byte order with one, and ISO-8859-1 or windows-1252 named in the
// declaration. nullopt for any other encoding, a declaration that disagrees
// with the byte order mark, text that does not decode, characters XML does
// not allow, a document type declaration (or any other "<!" declaration),
// an unterminated tag, comment or section, or a limit exceeded.
// Takes the bytes, so a plain UTF-8 file is passed on without a copy.
std::optional<std::string> PrepareJobFileText(std::string bytes);
