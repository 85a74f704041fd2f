// Encodes 8-bit RGB pictures as PNG files, compressed with our own zlib
// stream encoder (deflate/zlib_stream.h): screenshots of windows, with their
// long runs of one colour, shrink well even with its fixed codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace png {

// How hard the encoder looks for matches in pictures, whose repeats lie
// mostly one pixel or one row back.
inline constexpr int kDeflateChainTries = 64;

// A whole PNG file of width x height pixels; rgb holds the rows top first,
// each of 3 * width bytes (red, green, blue) and stride bytes apart. Empty
// when the size is zero or too large for a PNG file.
std::vector<std::uint8_t> EncodeRgb(std::uint32_t width, std::uint32_t height,
                                    const std::uint8_t* rgb, std::size_t stride);

}  // namespace png
