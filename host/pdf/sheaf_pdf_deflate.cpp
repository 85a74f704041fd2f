#include "pdf/sheaf_pdf_deflate.h"

#include <cstdint>
#include <span>
#include <vector>

#include "deflate/zlib_stream.h"

namespace {
// Content streams repeat themselves within a few operators: a short search
// finds most of it, and a page of 100,000 is written quickly.
constexpr int kChainTries = 16;
}  // namespace

std::string SheafPdfDeflate(std::string_view data) {
    const std::vector<std::uint8_t> packed = ZlibCompress(
        std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), kChainTries);
    return std::string(packed.begin(), packed.end());
}
