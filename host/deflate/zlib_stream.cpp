#include "deflate/zlib_stream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

namespace {

constexpr std::size_t kWindow = 32768;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
constexpr int kMostHashBits = 15;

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

// Deflate's bit order: values from the lowest bit, Huffman codes from the
// highest.
class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void Bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
    }
    void Code(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
    }
    void Flush() {
        if (used_ > 0) out_.push_back(current_);
        current_ = 0;
        used_ = 0;
    }

  private:
    void Bit(std::uint32_t bit) {
        current_ |= static_cast<std::uint8_t>(bit << used_);
        if (++used_ == 8) Flush();
    }
    std::vector<std::uint8_t>& out_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

// A literal byte or a length code (257 to 285) in the fixed code.
void LiteralOrLength(BitWriter& bits, unsigned symbol) {
    if (symbol < 144) {
        bits.Code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        bits.Code(0x190 + (symbol - 144), 9);
    } else if (symbol < 280) {
        bits.Code(symbol - 256, 7);
    } else {
        bits.Code(0xC0 + (symbol - 280), 8);
    }
}

void Match(BitWriter& bits, std::size_t length, std::size_t distance) {
    std::size_t l = kLengthBase.size() - 1;
    while (kLengthBase[l] > length) --l;
    LiteralOrLength(bits, static_cast<unsigned>(257 + l));
    bits.Bits(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
    std::size_t d = kDistanceBase.size() - 1;
    while (kDistanceBase[d] > distance) --d;
    bits.Code(static_cast<std::uint32_t>(d), 5);
    bits.Bits(static_cast<std::uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

std::uint32_t Hash(const unsigned char* p, int bits) {
    const std::uint32_t v = p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
    return (v * 2654435761u) >> (32 - bits);
}

std::uint32_t Adler32(std::span<const std::uint8_t> data) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// One final block in the fixed codes, with greedy matches found through
// hash chains over the last 32 KiB.
std::vector<std::uint8_t> FixedBlock(std::span<const std::uint8_t> data, int chainTries) {
    std::vector<std::uint8_t> out;
    out.reserve(data.size() / 3 + 16);
    BitWriter bits(out);
    bits.Bits(1, 1);  // the last block
    bits.Bits(1, 2);  // fixed codes

    const std::uint8_t* bytes = data.data();
    const std::size_t n = data.size();
    // head: the latest place of each hash; previous: the place before with
    // the same hash, by position within the window.
    // Tables sized to the input: most inputs are small, and a table of the
    // full size for each would cost more than compressing it.
    const int hashBits = std::clamp(static_cast<int>(std::bit_width(n)), 8, kMostHashBits);
    std::vector<std::int64_t> head(std::size_t{1} << hashBits, -1);
    std::vector<std::int64_t> previous(std::min(n, kWindow), -1);
    const auto insert = [&](std::size_t at) {
        if (at + kMinMatch > n) return;
        const std::uint32_t h = Hash(bytes + at, hashBits);
        previous[at % kWindow] = head[h];
        head[h] = static_cast<std::int64_t>(at);
    };

    std::size_t i = 0;
    while (i < n) {
        std::size_t bestLength = 0;
        std::size_t bestDistance = 0;
        if (i + kMinMatch <= n) {
            std::int64_t candidate = head[Hash(bytes + i, hashBits)];
            const std::size_t limit = std::min(kMaxMatch, n - i);
            for (int tries = 0; candidate >= 0 && tries < chainTries; ++tries) {
                const auto at = static_cast<std::size_t>(candidate);
                if (i - at > kWindow - 1) break;
                std::size_t length = 0;
                while (length < limit && bytes[at + length] == bytes[i + length]) ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = i - at;
                    if (length == limit) break;
                }
                const std::int64_t before = previous[at % kWindow];
                if (before >= candidate) break;  // overwritten by a later place
                candidate = before;
            }
        }
        if (bestLength >= kMinMatch) {
            Match(bits, bestLength, bestDistance);
            for (std::size_t k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            LiteralOrLength(bits, bytes[i]);
            insert(i);
            ++i;
        }
    }
    LiteralOrLength(bits, 256);  // end of block
    bits.Flush();
    return out;
}

// The data as it is, in stored blocks of at most 65535 bytes.
std::vector<std::uint8_t> StoredBlocks(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> out;
    out.reserve(data.size() + 5 * (data.size() / 65535 + 1));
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

}  // namespace

std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> data, int chainTries) {
    std::vector<std::uint8_t> out = {0x78, 0x9C};  // deflate with a 32 KiB window
    std::vector<std::uint8_t> block = FixedBlock(data, chainTries);
    // Stored blocks cost five bytes per 65535 more than the data: worth it
    // only where the fixed codes made the data larger.
    if (block.size() > data.size()) {
        std::vector<std::uint8_t> stored = StoredBlocks(data);
        if (stored.size() < block.size()) block = std::move(stored);
    }
    out.insert(out.end(), block.begin(), block.end());
    const std::uint32_t adler = Adler32(data);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>((adler >> shift) & 0xFF));
    return out;
}
