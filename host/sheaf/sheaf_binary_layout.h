// Constants of the binary form, shared by its reader and writer (and tests
// that build damaged files on purpose).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// 0x89 and 0x1A keep the file from passing as text; CR LF catches a
// transfer that rewrote line ends.
inline constexpr std::array<std::uint8_t, 8> kSheafBinaryMagic = {0x89, 'S', 'H',  'E',
                                                                  'A',  'F', 0x0D, 0x0A};
inline constexpr std::uint16_t kSheafBinaryVersion = 1;
// magic, version (u16), flags (u16), payload length (u32), payload CRC-32 (u32)
inline constexpr std::size_t kSheafBinaryHeaderSize = 20;
inline constexpr std::size_t kSheafBinaryLengthOffset = 12;
inline constexpr std::size_t kSheafBinaryCrcOffset = 16;

enum SheafBinaryShapeKind : std::uint8_t {
    kSheafBinaryLine = 1,
    kSheafBinaryPolyline = 2,
    kSheafBinaryRectangle = 3,
    kSheafBinaryArc = 4,
    kSheafBinaryFilledArea = 5,
    kSheafBinaryText = 6,
};

// The fewest bytes each record can take, so a claimed count can be checked
// against the bytes left before anything is allocated.
inline constexpr std::size_t kSheafBinaryMinSheet = 1 + 4 + 3 + 8 + 4;
inline constexpr std::size_t kSheafBinaryMinShape = 1 + 3 * 8 + 4;  // an empty text
inline constexpr std::size_t kSheafBinaryMinItem = 3 + 8 + kSheafBinaryMinShape;
inline constexpr std::size_t kSheafBinaryPointSize = 16;
