// The one-bit image: pixel format, setPixel and fillRect semantics, the result record, and sizes
// that cannot be represented.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <random>
#include <vector>

#include "plugin/ImageRecord.h"
#include "symbol/PmpImage.h"

namespace {

using dmx::PmpImage;

std::vector<uint8_t> bytesOf(const PmpImage& image) {
    return {image.pixels,
            image.pixels + static_cast<size_t>(image.bytesPerRow) * static_cast<size_t>(image.height)};
}

bool isLight(const PmpImage& image, int32_t x, int32_t y) {
    return ((image.pixels[static_cast<size_t>(y * image.bytesPerRow + x / 8)] >> (7 - x % 8)) & 1) != 0;
}

TEST(PmpImage, NewImageIsAllLightWithRowsRoundedUpToBytes) {
    struct Case {
        int32_t width;
        int32_t height;
        int32_t bytesPerRow;
    };
    for (const Case& c :
         {Case{1, 1, 1}, Case{7, 2, 1}, Case{8, 3, 1}, Case{9, 1, 2}, Case{13, 5, 2}, Case{16, 2, 2},
          Case{17, 1, 3}, Case{48, 48, 6}, Case{0, 0, 0}, Case{0, 4, 0}, Case{12, 0, 2}}) {
        const PmpImage image(c.width, c.height);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.bytesPerRow, c.bytesPerRow) << c.width;
        EXPECT_NE(image.pixels, nullptr);
        const std::vector<uint8_t> bytes = bytesOf(image);
        EXPECT_EQ(bytes, std::vector<uint8_t>(static_cast<size_t>(c.bytesPerRow * c.height), 0xFF))
            << c.width;
    }
}

TEST(PmpImage, SetPixelClearsOneBitMostSignificantLeftmost) {
    PmpImage image(13, 3);
    image.setPixel(0, 0, 0);
    image.setPixel(8, 0, 0);
    image.setPixel(12, 2, 0);
    image.setPixel(7, 1, 0);
    EXPECT_EQ(bytesOf(image), (std::vector<uint8_t>{0x7F, 0x7F, 0xFE, 0xFF, 0xFF, 0xF7}));
}

TEST(PmpImage, SetPixelDarkensOnEvenValuesAndNeverLightens) {
    for (const int32_t value : {0, 2, 254, 256, -2, INT32_MIN}) {
        PmpImage image(9, 2);
        image.setPixel(3, 1, value);
        EXPECT_FALSE(isLight(image, 3, 1)) << value;
        image.setPixel(3, 1, 255);
        EXPECT_FALSE(isLight(image, 3, 1)) << value;  // 255 leaves a dark pixel dark
    }
    for (const int32_t value : {1, 3, 255, -1, INT32_MAX}) {
        PmpImage image(9, 2);
        image.setPixel(3, 1, value);
        EXPECT_EQ(bytesOf(image), std::vector<uint8_t>(4, 0xFF)) << value;
    }
}

// fillRect works byte-wise; it must equal setPixel over the rectangle, on top of earlier content.
TEST(PmpImage, FillRectEqualsSetPixelOverTheRectangle) {
    std::mt19937 random(5);
    for (int32_t trial = 0; trial < 3000; ++trial) {
        const auto width = static_cast<int32_t>(random() % 40 + 1);
        const auto height = static_cast<int32_t>(random() % 6 + 1);
        PmpImage fast(width, height);
        PmpImage slow(width, height);
        for (int32_t k = 0; k < 10; ++k) {
            const auto x = static_cast<int32_t>(random() % static_cast<uint32_t>(width));
            const auto y = static_cast<int32_t>(random() % static_cast<uint32_t>(height));
            fast.setPixel(x, y, 0);
            slow.setPixel(x, y, 0);
        }
        const auto x0 = static_cast<int32_t>(random() % static_cast<uint32_t>(width + 1));
        const auto x1 = static_cast<int32_t>(random() % static_cast<uint32_t>(width + 1));
        const auto y0 = static_cast<int32_t>(random() % static_cast<uint32_t>(height + 1));
        const auto y1 = static_cast<int32_t>(random() % static_cast<uint32_t>(height + 1));
        const int32_t value = trial % 5 == 0 ? 255 : (trial % 5 == 1 ? 2 : 0);
        fast.fillRect(x0, y0, x1, y1, value);
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = x0; x < x1; ++x) {
                slow.setPixel(x, y, value);
            }
        }
        ASSERT_EQ(bytesOf(fast), bytesOf(slow))
            << width << " x " << height << " rect " << x0 << "," << y0 << " to " << x1 << "," << y1;
    }
}

TEST(PmpImage, CopyToFillsTheRecordWithoutGivingTheBufferAway) {
    PmpImage image(13, 7);
    ImageResultRecord record{};
    record.format = 99;
    record.reserved = 99;
    copyTo(image, record);
    EXPECT_EQ(record.pixels, image.pixels);
    EXPECT_EQ(record.byteCount, 14u);
    EXPECT_EQ(record.width, 13);
    EXPECT_EQ(record.height, 7);
    EXPECT_EQ(record.format, 1);
    EXPECT_EQ(record.reserved, 0);
    EXPECT_NE(image.pixels, nullptr);
}

TEST(PmpImage, ReleasedBufferIsAnArrayAllocationThatOutlivesTheImage) {
    uint8_t* pixels = nullptr;
    {
        PmpImage image(20, 4);
        image.setPixel(19, 3, 0);
        pixels = image.pixels;
        image.pixels = nullptr;
    }
    EXPECT_EQ(pixels[11], 0xEF);
    delete[] pixels;
}

TEST(PmpImage, SizesBeyondTheResultRecordThrowBadAlloc) {
    struct Case {
        int32_t width;
        int32_t height;
    };
    // 65535 bytes x 65538 rows is one row past the 32-bit byte count.
    for (const Case& c : {Case{INT32_MAX, INT32_MAX}, Case{INT32_MAX, 17}, Case{524280, 65538},
                          Case{65536 * 8, 65536}, Case{-1, 10}, Case{10, -1}, Case{INT32_MIN, INT32_MIN}}) {
        EXPECT_THROW(PmpImage(c.width, c.height), std::bad_alloc) << c.width << " x " << c.height;
    }
}

}  // namespace
