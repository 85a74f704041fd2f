#include "jobfile/job_number_text.h"

namespace {

// The white space the C library skips in the "C" locale.
bool IsSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

constexpr std::int64_t kMin32 = -2147483648LL;
constexpr std::int64_t kMax32 = 2147483647LL;

}  // namespace

std::int32_t ParseJobNumber(std::wstring_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    // The magnitude saturates just past the 32-bit range, so long digit runs
    // cannot overflow.
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        if (magnitude <= kMax32 + 1) magnitude = magnitude * 10 + (text[i] - L'0');
    }
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value < kMin32) value = kMin32;
    if (value > kMax32) value = kMax32;
    return static_cast<std::int32_t>(value);
}

std::int16_t ParseJobShort(std::wstring_view text) {
    const auto bits = static_cast<std::uint32_t>(ParseJobNumber(text));
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits & 0xFFFFu));
}

bool ParseJobBoolean(std::wstring_view text) { return ParseJobNumber(text) != 0; }

std::wstring_view FormatJobNumber(std::int64_t value, JobNumberBuffer& buffer) {
    // Written from the end; work on the negative side so the smallest value
    // needs no special case.
    wchar_t* const end = buffer.digits + sizeof buffer.digits / sizeof buffer.digits[0];
    wchar_t* p = end;
    const bool negative = value < 0;
    std::int64_t rest = negative ? value : -value;
    do {
        *--p = static_cast<wchar_t>(L'0' - rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative) *--p = L'-';
    return std::wstring_view(p, static_cast<std::size_t>(end - p));
}
