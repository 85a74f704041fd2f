// The text forms of the numbers in a job file, written and read by our own
// rules so that every platform agrees: base 10, clamped to 32 bits on reading
// (the C library's long is 64 bits on some platforms).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Leading white space is skipped, an optional sign and the decimal digits up
// to the first other character are taken; no digits give 0, and a value
// beyond 32 bits is clamped to -2147483648 or 2147483647.
std::int32_t ParseJobNumber(std::wstring_view text);
// The low 16 bits of ParseJobNumber, for the 16-bit fields.
std::int16_t ParseJobShort(std::wstring_view text);
// True when ParseJobNumber is not 0.
bool ParseJobBoolean(std::wstring_view text);

// Room for the text of any 64-bit number.
struct JobNumberBuffer {
    wchar_t digits[24];
};
// Decimal, a minus sign only for negative values, no leading zeros; the
// text is written into buffer and stays valid as long as it does.
std::wstring_view FormatJobNumber(std::int64_t value, JobNumberBuffer& buffer);
inline std::wstring FormatJobNumber(std::int64_t value) {
    JobNumberBuffer buffer;
    return std::wstring(FormatJobNumber(value, buffer));
}
inline std::wstring_view FormatSigned(std::int32_t value, JobNumberBuffer& buffer) {
    return FormatJobNumber(value, buffer);
}
// The unsigned value of the field's 32 or 16 bits.
inline std::wstring_view FormatUnsigned32(std::int32_t bits, JobNumberBuffer& buffer) {
    return FormatJobNumber(static_cast<std::uint32_t>(bits), buffer);
}
inline std::wstring_view FormatUnsigned16(std::int16_t bits, JobNumberBuffer& buffer) {
    return FormatJobNumber(static_cast<std::uint16_t>(bits), buffer);
}
inline std::wstring FormatSigned(std::int32_t value) { return FormatJobNumber(value); }
inline std::wstring FormatUnsigned32(std::int32_t bits) {
    return FormatJobNumber(static_cast<std::uint32_t>(bits));
}
inline std::wstring FormatUnsigned16(std::int16_t bits) {
    return FormatJobNumber(static_cast<std::uint16_t>(bits));
}
// -1 for true, 0 for false.
inline std::wstring_view FormatBoolean(bool value) { return value ? L"-1" : L"0"; }
