// Encodes 8-bit RGB pictures as PNG files, compressed with a deflate of our
// own (LZ77 matches in fixed Huffman codes): the Windows tree is cross-built
// without a zlib to link, and screenshots of windows, with their long runs
// of one colour, shrink well even so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace png {

// A zlib stream (RFC 1950) holding data deflated (RFC 1951); never much
// larger than the data, as incompressible data is kept in stored blocks.
std::vector<std::uint8_t> ZlibCompress(const std::vector<std::uint8_t>& data);

// A whole PNG file of width x height pixels; rgb holds the rows top first,
// each of 3 * width bytes (red, green, blue) and stride bytes apart. Empty
// when the size is zero or too large for a PNG file.
std::vector<std::uint8_t> EncodeRgb(std::uint32_t width, std::uint32_t height,
                                    const std::uint8_t* rgb, std::size_t stride);

}  // namespace png
