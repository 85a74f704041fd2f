// The encoder's files read back by the reference readers, libpng and zlib:
// pixels and bytes must come back exactly, and pictures like screenshots
// must shrink.
#include "png/png_encoder.h"
#include "deflate/zlib_stream.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The data of a zlib stream, through zlib itself; false when zlib refuses it
// (bad codes, bad checksum, or bytes left over).
bool Inflate(const Bytes& stream, std::size_t expectedSize, Bytes& data) {
    data.assign(expectedSize + 1, 0);  // one spare byte catches too much output
    uLongf size = static_cast<uLongf>(data.size());
    uLong used = static_cast<uLong>(stream.size());
    if (uncompress2(data.data(), &size, stream.data(), &used) != Z_OK) return false;
    data.resize(size);
    return used == stream.size();
}

struct Picture {
    std::uint32_t width = 0, height = 0;
    Bytes rgb;  // rows of 3 * width bytes
};

// The pixels of a PNG file as libpng reads them, as 8-bit RGB.
bool Decode(const Bytes& file, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
    image.format = PNG_FORMAT_RGB;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    const bool read = png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return read;
}

Bytes Noise(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// Something like a dialog: a face colour, framed boxes, lines of "text"
// (short irregular dashes) and a gradient title bar.
Picture DialogLike(std::uint32_t width, std::uint32_t height) {
    Picture p{width, height, Bytes(3 * std::size_t{width} * height, 0)};
    std::mt19937 random(7);
    auto set = [&](std::uint32_t x, std::uint32_t y, std::uint8_t r, std::uint8_t g,
                   std::uint8_t b) {
        std::uint8_t* px = &p.rgb[3 * (std::size_t{y} * width + x)];
        px[0] = r;
        px[1] = g;
        px[2] = b;
    };
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            if (y < 24)
                set(x, y, 0, static_cast<std::uint8_t>(x * 255 / width), 200);
            else if (x % 200 == 10 || y % 120 == 40)
                set(x, y, 128, 128, 128);
            else if (y % 16 < 9 && x % 200 > 20 && x % 200 < 180 && random() % 3 == 0)
                set(x, y, 0, 0, 0);
            else
                set(x, y, 212, 208, 200);
        }
    return p;
}

TEST(ZlibCompressTest, EveryKindOfDataInflatesToItself) {
    Bytes longRun(300000, 0xAB);
    Bytes pattern;
    for (int i = 0; i < 100000; ++i) pattern.push_back(static_cast<std::uint8_t>(i % 251));
    // A repeat just inside the 32 KiB window, and one just outside it.
    Bytes farRepeat = Noise(40000, 3);
    for (std::size_t i = 0; i < 500; ++i) farRepeat.push_back(farRepeat[i + 40000 - 32767]);
    for (std::size_t i = 0; i < 500; ++i)
        farRepeat.push_back(farRepeat[i + farRepeat.size() - 32769]);
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"one byte", {42}},
        {"three equal bytes", {9, 9, 9}},
        {"a run longer than a match", longRun},
        {"a short pattern repeated", pattern},
        {"noise of several stored blocks", Noise(200000, 1)},
        {"repeats at the window's edge", farRepeat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes stream = ZlibCompress(c.data, png::kDeflateChainTries);
        Bytes back;
        ASSERT_TRUE(Inflate(stream, c.data.size(), back));
        EXPECT_EQ(back, c.data);
        // Incompressible data costs only the stored blocks' headers.
        EXPECT_LE(stream.size(), c.data.size() + 5 * (c.data.size() / 65535 + 1) + 6);
    }
}

TEST(ZlibCompressTest, RepeatsShrink) {
    Bytes pattern;
    for (int i = 0; i < 100000; ++i) pattern.push_back(static_cast<std::uint8_t>(i % 251));
    EXPECT_LT(ZlibCompress(Bytes(300000, 0xAB), png::kDeflateChainTries).size(), 3000u);
    EXPECT_LT(ZlibCompress(pattern, png::kDeflateChainTries).size(), 3000u);
}

TEST(PngEncoderTest, LibpngReadsThePixelsBack) {
    const Bytes noise = Noise(3 * 37 * 23, 2);
    Picture wide{5000, 2, Bytes(3 * 5000 * 2, 0)};
    for (std::size_t i = 0; i < wide.rgb.size(); ++i)
        wide.rgb[i] = static_cast<std::uint8_t>(i * 7 / 3);
    const struct {
        const char* name;
        Picture picture;
    } cases[] = {
        {"a single pixel", {1, 1, {10, 20, 30}}},
        {"noise of odd size", {37, 23, noise}},
        {"rows longer than the window", wide},
        {"a dialog", DialogLike(640, 480)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture& in = c.picture;
        const Bytes file = png::EncodeRgb(in.width, in.height, in.rgb.data(), 3 * in.width);
        Picture out;
        ASSERT_TRUE(Decode(file, out));
        EXPECT_EQ(out.width, in.width);
        EXPECT_EQ(out.height, in.height);
        EXPECT_EQ(out.rgb, in.rgb);
    }
}

TEST(PngEncoderTest, RowsAreReadWithTheirStride) {
    // Two pixels per row, rows four pixels apart: the padding is not part of
    // the picture.
    const Bytes padded = {1, 2, 3, 4,  5,  6,  99, 99, 99, 99, 99, 99,
                          7, 8, 9, 10, 11, 12, 99, 99, 99, 99, 99, 99};
    Picture out;
    ASSERT_TRUE(Decode(png::EncodeRgb(2, 2, padded.data(), 12), out));
    EXPECT_EQ(out.rgb, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(PngEncoderTest, AScreenshotLikePictureShrinksTenfold) {
    const Picture dialog = DialogLike(1280, 1024);
    const Bytes file = png::EncodeRgb(dialog.width, dialog.height, dialog.rgb.data(), 3 * 1280);
    EXPECT_LT(file.size() * 10, dialog.rgb.size()) << file.size() << " bytes";
}

TEST(PngEncoderTest, NoFileForNoPicture) {
    const Bytes pixel = {1, 2, 3};
    EXPECT_TRUE(png::EncodeRgb(0, 1, pixel.data(), 3).empty());
    EXPECT_TRUE(png::EncodeRgb(1, 0, pixel.data(), 3).empty());
    EXPECT_TRUE(png::EncodeRgb(1, 1, nullptr, 3).empty());
    EXPECT_TRUE(png::EncodeRgb(2, 1, pixel.data(), 3).empty());  // stride shorter than a row
}

}  // namespace
