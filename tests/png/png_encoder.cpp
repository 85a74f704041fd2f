/*
 * Turns rows of 8-bit RGB pixels into a complete PNG file held in memory. EncodeRgb checks the
 * sizes, lets PutFilteredRows build one buffer of filtered rows, compresses that buffer as a
 * single zlib stream and has PutChunk wrap it between the header and the end chunk. The format
 * fixes that order: IHDR comes first and IEND last. The helpers append to the vector they are
 * given, so earlier output stays in place.
 */
#include "png/png_encoder.h"

#include "deflate/zlib_stream.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace png {
namespace {

// PNG stores its integers with the high byte first: 640 (0x280) becomes 00 00 02 80.
void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// --- PNG --------------------------------------------------------------------

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on entry and on return lets a caller continue a checksum by passing the previous
    // result as crc; 0 starts a new one.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// The length counts the data alone, while the checksum covers type and data. An empty chunk
// therefore takes 12 bytes. type must have at least four characters.
void PutChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc32(&out[start], out.size() - start, 0));
}

// Ties must go to left, then up, then upLeft, because a decoder repeats this choice. With left 10,
// up 20 and upLeft 10, p is 20, the distances are 10, 0 and 10, and up wins.
std::uint8_t Paeth(int left, int up, int upLeft) {
    const int p = left + up - upLeft;
    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(left);
    return static_cast<std::uint8_t>(pb <= pc ? up : upLeft);
}

// Each row in the filter whose bytes, read as signed, sum smallest: the
// usual choice, which leaves long runs of zeros where a row repeats the one
// above or a colour runs on.
void PutFilteredRows(std::vector<std::uint8_t>& raw, std::uint32_t width, std::uint32_t height,
                     const std::uint8_t* rgb, std::size_t stride) {
    constexpr std::size_t kPixel = 3;
    const std::size_t rowBytes = kPixel * width;
    std::vector<std::uint8_t> zeros(rowBytes, 0);
    std::array<std::vector<std::uint8_t>, 5> candidates;
    for (auto& c : candidates) c.resize(rowBytes);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = rgb + y * stride;
        const std::uint8_t* up = y == 0 ? zeros.data() : rgb + (y - 1) * stride;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int left = i >= kPixel ? row[i - kPixel] : 0;
            const int upLeft = i >= kPixel ? up[i - kPixel] : 0;
            candidates[0][i] = row[i];
            // Differences wrap modulo 256, which the decoder's addition undoes: 5 - 10 is stored
            // as 251.
            candidates[1][i] = static_cast<std::uint8_t>(row[i] - left);
            candidates[2][i] = static_cast<std::uint8_t>(row[i] - up[i]);
            candidates[3][i] = static_cast<std::uint8_t>(row[i] - (left + up[i]) / 2);
            candidates[4][i] = static_cast<std::uint8_t>(row[i] - Paeth(left, up[i], upLeft));
        }
        std::size_t best = 0;
        std::uint64_t bestSum = std::numeric_limits<std::uint64_t>::max();
        for (std::size_t f = 0; f < candidates.size(); ++f) {
            std::uint64_t sum = 0;
            // A wrapped difference counts by its distance from zero, so 251 adds 5.
            for (std::uint8_t b : candidates[f]) sum += b < 128 ? b : 256 - b;
            if (sum < bestSum) {
                bestSum = sum;
                best = f;
            }
        }
        // The decoder needs the filter's number in front of the row to reverse it.
        raw.push_back(static_cast<std::uint8_t>(best));
        raw.insert(raw.end(), candidates[best].begin(), candidates[best].end());
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeRgb(std::uint32_t width, std::uint32_t height,
                                    const std::uint8_t* rgb, std::size_t stride) {
    // PNG sizes are at most 2^31 - 1; the row data must fit in memory.
    constexpr std::uint32_t kMaxSide = 0x7FFFFFFF;
    constexpr std::size_t kMaxBytes = std::numeric_limits<std::size_t>::max() / 4;
    // The tests for zero come first because height is a divisor below. Dividing the limit instead
    // of multiplying the sides keeps the check itself from overflowing.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || rgb == nullptr ||
        width > kMaxBytes / 3 / height || stride < 3 * static_cast<std::size_t>(width))
        return {};
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
    PutFilteredRows(raw, width, height, rgb, stride);

    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBig32(header, width);
    PutBig32(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filters, no interlace
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", ::ZlibCompress(raw, kDeflateChainTries));
    PutChunk(file, "IEND", {});
    return file;
}

}  // namespace png
