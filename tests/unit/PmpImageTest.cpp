// The one-bit image: its pixel format as the renderer writes it, moving, the result record, and
// sizes that cannot be represented.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "plugin/ImageRecord.h"
#include "symbol/DataMatrixImageBuilder.h"
#include "symbol/PmpImage.h"

namespace {

using dmx::PmpImage;

std::vector<uint8_t> bytesOf(const PmpImage& image) {
    return {image.pixels.get(),
            image.pixels.get() + static_cast<size_t>(image.bytesPerRow) * static_cast<size_t>(image.height)};
}

// 11 x 2 modules.
dmx::DataMatrixMatrix smallMatrix() {
    dmx::DataMatrixMatrix matrix;
    matrix.cols = 11;
    matrix.rows = 2;
    matrix.modules = std::make_unique<uint8_t[]>(22);
    const uint8_t modules[22] = {1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1,  //
                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    std::copy(std::begin(modules), std::end(modules), matrix.modules.get());
    return matrix;
}

// 13 pixels a row in two bytes, the first pixel in the most significant bit, light 1 and dark 0,
// the three bits past the width 1.
TEST(PmpImage, RowsOfWholeBytesMostSignificantBitLeftmostLightOne) {
    const PmpImage image = dmx::DataMatrixImageBuilder::build(smallMatrix(), 0, 0, 1);
    ASSERT_EQ(image.width, 13);
    ASSERT_EQ(image.height, 4);
    ASSERT_EQ(image.bytesPerRow, 2);
    EXPECT_EQ(bytesOf(image), (std::vector<uint8_t>{
                                  0xFF, 0xFF,  // quiet zone
                                  0xBF, 0x2F,  // 1 | 0111 1110 0101 | 1, then 111
                                  0xFF, 0xEF,  // 1 | 1111 1111 1110 | 1, then 111
                                  0xFF, 0xFF,  // quiet zone
                              }));
}

TEST(PmpImage, RowsAreRoundedUpToWholeBytes) {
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
    }
}

// A value that moves its buffer and cannot be copied, so one encode allocates the buffer only.
TEST(PmpImage, MovesItsBufferAndCannotBeCopied) {
    static_assert(!std::is_copy_constructible_v<PmpImage> && !std::is_copy_assignable_v<PmpImage>);
    static_assert(std::is_nothrow_move_constructible_v<PmpImage> &&
                  std::is_nothrow_move_assignable_v<PmpImage>);
    PmpImage first(13, 7);
    const uint8_t* buffer = first.pixels.get();
    PmpImage second = std::move(first);
    EXPECT_EQ(second.pixels.get(), buffer);
    EXPECT_EQ(second.width, 13);
    EXPECT_EQ(second.bytesPerRow, 2);
    PmpImage third(100, 100);
    third = std::move(second);  // frees the other buffer, which the sanitizers would see leak
    EXPECT_EQ(third.pixels.get(), buffer);
    EXPECT_EQ(third.height, 7);
}

TEST(PmpImage, CopyToFillsTheRecordWithoutGivingTheBufferAway) {
    PmpImage image(13, 7);
    ImageResultRecord record{};
    record.format = 99;
    record.reserved = 99;
    copyTo(image, record);
    EXPECT_EQ(record.pixels, image.pixels.get());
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
        PmpImage image = dmx::DataMatrixImageBuilder::build(smallMatrix(), 0, 0, 1);
        pixels = image.pixels.release();
    }
    EXPECT_EQ(pixels[5], 0xEF);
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
