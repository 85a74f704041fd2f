// The content compressor against zlib's own decoder: whatever goes in comes
// back byte for byte, through literals of both code lengths, the shortest
// and longest matches, overlapping matches and the farthest distance.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pdf/sheaf_pdf_deflate.h"

namespace {

std::string Inflate(const std::string& packed, std::size_t size, int& status) {
    std::string out(size + 1, '\0');  // one spare byte shows output that is too long
    uLongf length = static_cast<uLongf>(out.size());
    status = ::uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                          reinterpret_cast<const Bytef*>(packed.data()),
                          static_cast<uLong>(packed.size()));
    out.resize(length);
    return out;
}

std::string Random(std::size_t length, std::uint32_t seed) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        seed = seed * 1664525u + 1013904223u;
        out += static_cast<char>(seed >> 24);
    }
    return out;
}

TEST(SheafPdfDeflate, ZlibGetsBackWhatWentIn) {
    const std::string block = Random(40000, 7);
    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"nothing", ""},
        {"one byte", "x"},
        {"a short match", "abcabc"},
        {"a run: matches overlapping themselves", std::string(100000, 'a')},
        {"every byte value", Random(70000, 1)},
        {"repeats longer than the longest match",
         std::string(300, 'q') + Random(300, 2) + std::string(300, 'q') + Random(300, 2)},
        {"the farthest distance", block.substr(0, 100) + Random(32667, 3) + block.substr(0, 100)},
        {"just beyond it", block.substr(0, 100) + Random(32668, 4) + block.substr(0, 100)},
        {"page content", std::string(2000, ' ') + "1 0 0 RG\n2 w\n10.5 20 m\n30 40 l\nS\n"},
    };
    for (const auto& c : cases) {
        const std::string packed = SheafPdfDeflate(c.data);
        int status = Z_ERRNO;
        EXPECT_EQ(Inflate(packed, c.data.size(), status), c.data) << c.what;
        EXPECT_EQ(status, Z_OK) << c.what;
    }
    // Text that repeats itself shrinks.
    std::string content;
    for (int i = 0; i < 2000; ++i) content += std::to_string(i % 97) + " 20 l\n";
    EXPECT_LT(SheafPdfDeflate(content).size(), content.size() / 4);
}

}  // namespace
