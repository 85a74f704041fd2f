// Feeds arbitrary bytes to the binary form's reader. Most inputs die at the
// checksum, so the bytes after the header are also read as a payload with a
// header of their own: the fuzzer then reaches the payload parser directly.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sheaf/sheaf_binary_layout.h"
#include "sheaf/sheaf_crc32.h"
#include "sheaf_fuzz_checks.h"

namespace {

void Check(const SheafReadResult& r) {
    if (!r.ok) {
        if (r.error.empty() || !r.document.sheets.empty()) std::abort();
        return;
    }
    CheckReadableDocument(r.document);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Check(ReadSheafBinary({data, size}));

    std::vector<std::uint8_t> file(kSheafBinaryMagic.begin(), kSheafBinaryMagic.end());
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put32(kSheafBinaryVersion);
    put32(static_cast<std::uint32_t>(size));
    put32(SheafCrc32({data, size}));
    file.insert(file.end(), data, data + size);
    Check(ReadSheafBinary(file));
    return 0;
}
