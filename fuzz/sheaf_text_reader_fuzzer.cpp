// Feeds arbitrary bytes to the text form's reader (and its XML reader).
#include <cstdint>
#include <cstdlib>

#include "sheaf_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SheafReadResult r = ReadSheafText({data, size});
    if (!r.ok) {
        if (r.error.empty() || !r.document.sheets.empty()) std::abort();
        return 0;
    }
    CheckReadableDocument(r.document);
    return 0;
}
