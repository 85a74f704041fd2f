// Feeds arbitrary text to the page range parser: a selection is ascending,
// each sheet once, within the document.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sheaf/sheaf_page_range.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t sheets = data[0];
    std::wstring text;
    for (std::size_t i = 1; i < size; ++i) text += static_cast<wchar_t>(data[i]);
    const SheafPageSelection s = SheafParsePageRange(text, sheets);
    if (s.ok == s.sheets.empty() || s.ok == !s.error.empty()) std::abort();
    for (std::size_t i = 0; i < s.sheets.size(); ++i) {
        if (s.sheets[i] < 1 || s.sheets[i] > sheets) std::abort();
        if (i > 0 && s.sheets[i] <= s.sheets[i - 1]) std::abort();
    }
    return 0;
}
