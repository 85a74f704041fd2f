/*
 * Turns a print's page choice into an ascending list of sheet numbers or an error text. Range text
 * is scanned left to right by a small cursor class, and each item sets flags in a table with one
 * entry per sheet. The list is read off that table at the end, so overlapping, repeated or
 * unordered items come out sorted and once each.
 */
#include "sheaf/sheaf_page_range.h"

#include <limits>

#include "sheaf/sheaf_limits.h"

namespace {

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

class RangeParser {
  public:
    explicit RangeParser(std::wstring_view text) : text_(text) {}

    void SkipSpace() {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
    }
    bool AtEnd() const { return pos_ >= text_.size(); }
    bool Peek(wchar_t c) const { return pos_ < text_.size() && text_[pos_] == c; }
    bool Take(wchar_t c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // A sheet number; numbers too large for any document saturate, so
    // "99999999999999" reads as beyond the last sheet, not as an error.
    bool Number(std::size_t& value) {
        SkipSpace();
        if (pos_ >= text_.size() || !IsDigit(text_[pos_])) return false;
        // Below this cap, ten times the value plus a digit still fits in size_t. Further digits
        // are consumed but no longer counted, so the cursor ends after the whole number.
        constexpr std::size_t kSaturated = std::numeric_limits<std::size_t>::max() / 10 - 10;
        value = 0;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) {
            if (value < kSaturated)
                value = value * 10 + static_cast<std::size_t>(text_[pos_] - L'0');
            ++pos_;
        }
        return true;
    }
    std::size_t Position() const { return pos_; }

  private:
    std::wstring_view text_;
    std::size_t pos_ = 0;
};

SheafPageSelection Failure(std::string why) {
    SheafPageSelection s;
    s.error = std::move(why);
    return s;
}

}  // namespace

SheafPageSelection SheafParsePageRange(std::wstring_view text, std::size_t sheetCount) {
    // The count sizes what is built here; no document has more sheets.
    if (sheetCount > kSheafMaxSheets) return Failure("more sheets than a document can hold");
    if (text.size() > kSheafMaxRangeTextLength)
        return Failure("the page range is longer than " + std::to_string(kSheafMaxRangeTextLength) +
                       " characters");
    std::vector<bool> chosen(sheetCount, false);
    RangeParser in(text);
    in.SkipSpace();
    if (in.AtEnd()) return Failure("the page range is empty");
    for (;;) {
        // Taken before Number skips spaces, so for "1, x" the message names character 3, where the
        // space stands.
        const std::size_t at = in.Position() + 1;
        std::size_t first = 0;
        if (!in.Number(first))
            return Failure("a sheet number is expected at character " + std::to_string(at));
        std::size_t last = first;
        in.SkipSpace();
        if (in.Take(L'-')) {
            in.SkipSpace();
            if (in.AtEnd() || in.Peek(L',')) {
                // For "8-" on five sheets last becomes 5, below first. This branch bypasses the
                // order check, so the item selects nothing instead of failing.
                last = sheetCount;  // an open range runs to the last sheet
            } else if (!in.Number(last)) {
                return Failure("a sheet number is expected at character " +
                               std::to_string(in.Position() + 1));
            } else if (last < first) {
                return Failure("the range " + std::to_string(first) + "-" + std::to_string(last) +
                               " ends before it starts");
            }
        }
        if (first == 0) return Failure("sheet numbers start at 1");
        // Both numbers may lie far beyond the document. The bound on sheetCount keeps the index
        // inside the table and the loop short: with five sheets, "4-9" sets 4 and 5.
        for (std::size_t n = first; n <= last && n <= sheetCount; ++n) chosen[n - 1] = true;
        in.SkipSpace();
        if (in.AtEnd()) break;
        if (!in.Take(L','))
            return Failure("a comma is expected at character " + std::to_string(in.Position() + 1));
    }
    SheafPageSelection s;
    for (std::size_t n = 0; n < sheetCount; ++n)
        if (chosen[n]) s.sheets.push_back(n + 1);
    // Reached when every item lies beyond the last sheet, or when sheetCount is 0.
    if (s.sheets.empty()) return Failure("the page range names no sheet of the document");
    s.ok = true;
    return s;
}

SheafPageSelection SheafSelectSheets(std::int32_t pageRangeChoice, std::wstring_view rangeText,
                                     std::size_t sheetCount) {
    if (pageRangeChoice == kSheafPageRangeText) return SheafParsePageRange(rangeText, sheetCount);
    if (sheetCount > kSheafMaxSheets) return Failure("more sheets than a document can hold");
    SheafPageSelection s;
    for (std::size_t n = 1; n <= sheetCount; ++n) s.sheets.push_back(n);
    s.ok = !s.sheets.empty();
    if (!s.ok) s.error = "the document has no sheets";
    return s;
}
