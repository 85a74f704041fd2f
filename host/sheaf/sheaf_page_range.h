// The sheets a print covers: the page range choice and range text of the
// print settings records (their page range and print range text fields).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>  // wide text as the records hold it
#include <vector>

enum SheafPageRangeChoice : std::int32_t {
    kSheafPageRangeAll = 1,   // every sheet (also any unknown code)
    kSheafPageRangeText = 2,  // the sheets the range text names
};

inline constexpr std::size_t kSheafMaxRangeTextLength = 1024;

struct SheafPageSelection {
    bool ok = false;
    std::vector<std::size_t> sheets;  // 1-based sheet numbers, ascending, each once
    std::string error;
};

// Parses a range text such as "1-3, 5, 8-" against a document of
// `sheetCount` sheets: items separated by commas, each a sheet number, a
// range "first-last" or an open range "first-" to the last sheet; white
// space around numbers is allowed. Numbers start at 1; parts beyond the last
// sheet are dropped. An empty result, a malformed item, 0, a range whose end
// lies before its start, a text longer than kSheafMaxRangeTextLength, or a
// sheet count beyond what a document can hold (kSheafMaxSheets) is an
// error.
SheafPageSelection SheafParsePageRange(std::wstring_view text, std::size_t sheetCount);

// The sheets a record's choice and text select.
SheafPageSelection SheafSelectSheets(std::int32_t pageRangeChoice, std::wstring_view rangeText,
                                     std::size_t sheetCount);
