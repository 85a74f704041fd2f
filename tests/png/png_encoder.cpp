#include "png/png_encoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace png {
namespace {

// --- Deflate ----------------------------------------------------------------

constexpr std::size_t kWindow = 32768;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
// How many earlier places with the same three bytes are tried per position:
// enough for pictures, whose repeats lie mostly one pixel or one row back.
constexpr int kMaxChain = 64;
constexpr int kHashBits = 15;

constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                         4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                         9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Bits in deflate's order: values least significant bit first, Huffman
// codes most significant bit first.
class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void Put(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) PutBit((value >> i) & 1);
    }
    void PutCode(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) PutBit((code >> i) & 1);
    }
    void Flush() {
        if (used_ > 0) out_.push_back(static_cast<std::uint8_t>(byte_));
        byte_ = 0;
        used_ = 0;
    }

  private:
    void PutBit(std::uint32_t bit) {
        byte_ |= bit << used_;
        if (++used_ == 8) Flush();
    }
    std::vector<std::uint8_t>& out_;
    std::uint32_t byte_ = 0;
    int used_ = 0;
};

// The fixed literal/length code of deflate (RFC 1951, 3.2.6).
void PutLiteralOrLength(BitWriter& bits, unsigned symbol) {
    if (symbol <= 143)
        bits.PutCode(0x30 + symbol, 8);
    else if (symbol <= 255)
        bits.PutCode(0x190 + (symbol - 144), 9);
    else if (symbol <= 279)
        bits.PutCode(symbol - 256, 7);
    else
        bits.PutCode(0xC0 + (symbol - 280), 8);
}

void PutMatch(BitWriter& bits, std::size_t length, std::size_t distance) {
    std::size_t code = kLengthBase.size() - 1;
    while (kLengthBase[code] > length) --code;
    PutLiteralOrLength(bits, static_cast<unsigned>(257 + code));
    bits.Put(static_cast<std::uint32_t>(length - kLengthBase[code]), kLengthExtra[code]);
    std::size_t d = kDistanceBase.size() - 1;
    while (kDistanceBase[d] > distance) --d;
    bits.PutCode(static_cast<std::uint32_t>(d), 5);
    bits.Put(static_cast<std::uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

std::uint32_t Hash3(const std::uint8_t* p) {
    const std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    return (v * 2654435761u) >> (32 - kHashBits);
}

// One final block in the fixed codes, with greedy LZ77 matching over hash
// chains of the last 32 KiB.
std::vector<std::uint8_t> FixedBlock(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    out.reserve(data.size() / 8 + 16);
    BitWriter bits(out);
    bits.Put(1, 1);  // final block
    bits.Put(1, 2);  // fixed Huffman codes
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> head(std::size_t{1} << kHashBits, kNone);
    std::vector<std::size_t> previous(kWindow, kNone);
    const std::size_t size = data.size();
    const auto remember = [&](std::size_t at) {
        if (at + kMinMatch > size) return;
        const std::uint32_t h = Hash3(&data[at]);
        previous[at % kWindow] = head[h];
        head[h] = at;
    };
    std::size_t at = 0;
    while (at < size) {
        std::size_t bestLength = 0, bestDistance = 0;
        if (at + kMinMatch <= size) {
            const std::size_t limit = std::min(kMaxMatch, size - at);
            std::size_t candidate = head[Hash3(&data[at])];
            for (int chain = 0; chain < kMaxChain && candidate != kNone; ++chain) {
                if (at - candidate > kWindow - 1) break;
                std::size_t length = 0;
                while (length < limit && data[candidate + length] == data[at + length]) ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = at - candidate;
                    if (length == limit) break;
                }
                const std::size_t next = previous[candidate % kWindow];
                // A slot reused by a later position ends the chain.
                if (next == kNone || next >= candidate) break;
                candidate = next;
            }
        }
        if (bestLength >= kMinMatch) {
            PutMatch(bits, bestLength, bestDistance);
            for (std::size_t i = 0; i < bestLength; ++i) remember(at + i);
            at += bestLength;
        } else {
            PutLiteralOrLength(bits, data[at]);
            remember(at);
            ++at;
        }
    }
    PutLiteralOrLength(bits, 256);  // end of block
    bits.Flush();
    return out;
}

// The data as it is, in stored blocks of at most 65535 bytes.
std::vector<std::uint8_t> StoredBlocks(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    std::size_t offset = 0;
    do {
        const std::size_t length = std::min<std::size_t>(65535, data.size() - offset);
        const bool last = offset + length == data.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length & 0xFF));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length & 0xFF));
        out.push_back(static_cast<std::uint8_t>((~length >> 8) & 0xFF));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(offset),
                   data.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < data.size());
    return out;
}

std::uint32_t Adler32(const std::vector<std::uint8_t>& data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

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
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc32(&out[start], out.size() - start, 0));
}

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
            candidates[1][i] = static_cast<std::uint8_t>(row[i] - left);
            candidates[2][i] = static_cast<std::uint8_t>(row[i] - up[i]);
            candidates[3][i] = static_cast<std::uint8_t>(row[i] - (left + up[i]) / 2);
            candidates[4][i] = static_cast<std::uint8_t>(row[i] - Paeth(left, up[i], upLeft));
        }
        std::size_t best = 0;
        std::uint64_t bestSum = std::numeric_limits<std::uint64_t>::max();
        for (std::size_t f = 0; f < candidates.size(); ++f) {
            std::uint64_t sum = 0;
            for (std::uint8_t b : candidates[f]) sum += b < 128 ? b : 256 - b;
            if (sum < bestSum) {
                bestSum = sum;
                best = f;
            }
        }
        raw.push_back(static_cast<std::uint8_t>(best));
        raw.insert(raw.end(), candidates[best].begin(), candidates[best].end());
    }
}

}  // namespace

std::vector<std::uint8_t> ZlibCompress(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out = {0x78, 0x9C};  // deflate, 32 KiB window
    std::vector<std::uint8_t> blocks = FixedBlock(data);
    std::vector<std::uint8_t> stored = StoredBlocks(data);
    const std::vector<std::uint8_t>& smaller = blocks.size() <= stored.size() ? blocks : stored;
    out.insert(out.end(), smaller.begin(), smaller.end());
    PutBig32(out, Adler32(data));
    return out;
}

std::vector<std::uint8_t> EncodeRgb(std::uint32_t width, std::uint32_t height,
                                    const std::uint8_t* rgb, std::size_t stride) {
    // PNG sizes are at most 2^31 - 1; the row data must fit in memory.
    constexpr std::uint32_t kMaxSide = 0x7FFFFFFF;
    constexpr std::size_t kMaxBytes = std::numeric_limits<std::size_t>::max() / 4;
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
    PutChunk(file, "IDAT", ZlibCompress(raw));
    PutChunk(file, "IEND", {});
    return file;
}

}  // namespace png
