// Rendering the module matrix: default sizes, centring and margins, the quiet-zone check, sizes that
// cannot be represented, and the fast renderer against the per-pixel rule.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "core/DataMatrixEncoderException.h"
#include "symbol/DataMatrixImageBuilder.h"
#include "symbol/DataMatrixMatrixBuilder.h"
#include "symbol/PmpImage.h"

namespace {

using dmx::DataMatrixEncoderException;
using dmx::DataMatrixImageBuilder;
using dmx::DataMatrixMatrix;
using dmx::PmpImage;

void makeWorkedExample(DataMatrixMatrix& matrix) {
    dmx::DataMatrixMatrixBuilder().build({142, 164, 186, 114, 25, 5, 88, 102}, 0, matrix);
}

void makeRandom(DataMatrixMatrix& matrix, int32_t cols, int32_t rows, std::mt19937& random) {
    matrix.cols = cols;
    matrix.rows = rows;
    matrix.modules = std::make_unique<uint8_t[]>(static_cast<size_t>(cols * rows));
    for (int32_t i = 0; i < cols * rows; ++i) {
        matrix.modules[static_cast<size_t>(i)] = static_cast<uint8_t>(random() % 2);
    }
}

bool isLight(const PmpImage& image, int32_t x, int32_t y) {
    return ((image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.bytesPerRow) +
                          static_cast<size_t>(x / 8)] >>
             (7 - x % 8)) &
            1) != 0;
}

// The per-pixel rule: a pixel is dark exactly when it lies on a dark module's square; every other
// bit of the buffer, the row padding included, is 1.
std::vector<uint8_t> referenceRendering(const DataMatrixMatrix& matrix, int32_t width, int32_t height,
                                        int32_t m) {
    const int32_t left = (width - matrix.cols * m) / 2;
    const int32_t top = (height - matrix.rows * m) / 2;
    const int32_t bytesPerRow = (width + 7) / 8;
    std::vector<uint8_t> pixels(static_cast<size_t>(bytesPerRow) * static_cast<size_t>(height), 0xFF);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const int32_t c = (x - left) / m;
            const int32_t r = (y - top) / m;
            const bool inside = x >= left && y >= top && c < matrix.cols && r < matrix.rows;
            if (inside && matrix.modules[static_cast<size_t>(r * matrix.cols + c)] != 0) {
                pixels[static_cast<size_t>(y * bytesPerRow + x / 8)] &=
                    static_cast<uint8_t>(~(0x80u >> (x % 8)));
            }
        }
    }
    return pixels;
}

std::vector<uint8_t> bytesOf(const PmpImage& image) {
    return {image.pixels.get(),
            image.pixels.get() + static_cast<size_t>(image.bytesPerRow) * static_cast<size_t>(image.height)};
}

// "image", the name of the errorCode thrown, or "bad_alloc".
std::string outcomeOf(const DataMatrixMatrix& matrix, int32_t width, int32_t height, int32_t moduleSize) {
    try {
        (void)DataMatrixImageBuilder().build(matrix, width, height, moduleSize);
    } catch (const DataMatrixEncoderException& e) {
        return e.getErrorName();
    } catch (const std::bad_alloc&) {
        return "bad_alloc";
    }
    return "image";
}

TEST(ImageBuilder, DefaultSizeLeavesOneModuleOfQuietZone) {
    DataMatrixMatrix matrix;
    makeWorkedExample(matrix);
    const auto image = DataMatrixImageBuilder().build(matrix, 0, 0, 4);
    EXPECT_EQ(image.width, 48);
    EXPECT_EQ(image.height, 48);
    EXPECT_EQ(image.bytesPerRow, 6);
    // Pixels 4 to 43 hold the symbol: its left column and bottom row are solid dark.
    for (int32_t i = 0; i < 48; ++i) {
        const bool onSymbol = i >= 4 && i <= 43;
        EXPECT_EQ(isLight(image, 4, i), !onSymbol) << i;
        EXPECT_EQ(isLight(image, i, 43), !onSymbol) << i;
        EXPECT_TRUE(isLight(image, 3, i) && isLight(image, i, 3) && isLight(image, 44, i) &&
                    isLight(image, i, 44));
    }
    EXPECT_EQ(bytesOf(image), referenceRendering(matrix, 48, 48, 4));
}

TEST(ImageBuilder, WorkedExampleAtOnePixelPerModule) {
    DataMatrixMatrix matrix;
    makeWorkedExample(matrix);
    const auto image = DataMatrixImageBuilder().build(matrix, -5, 0, 1);
    ASSERT_EQ(image.width, 12);
    ASSERT_EQ(image.height, 12);
    const std::vector<std::string> matrixRows = {"1010101010", "1100101101", "1100000100", "1100011101",
                                                 "1100001000", "1000001111", "1110110000", "1111011001",
                                                 "1001110100", "1111111111"};
    for (int32_t y = 0; y < 12; ++y) {
        std::string dark;
        for (int32_t x = 0; x < 12; ++x) {
            dark += isLight(image, x, y) ? '0' : '1';
        }
        const std::string expected =
            y == 0 || y == 11 ? std::string(12, '0') : "0" + matrixRows[static_cast<size_t>(y - 1)] + "0";
        EXPECT_EQ(dark, expected) << "row " << y;
        // The four bits past the width stay 1.
        EXPECT_EQ(image.pixels[static_cast<size_t>(y * 2 + 1)] & 0x0F, 0x0F) << "row " << y;
    }
}

TEST(ImageBuilder, MarginsCentreTheSymbolWithTheOddPixelRightOrBelow) {
    struct Case {
        int32_t width;
        int32_t height;
        int32_t imageWidth;
        int32_t imageHeight;
        int32_t left;
        int32_t top;
    };
    const Case cases[] = {
        {48, 48, 48, 48, 4, 4}, {49, 48, 49, 48, 4, 4},       {0, 100, 48, 100, 4, 30},
        {51, 0, 51, 48, 5, 4},  {100, 101, 100, 101, 30, 30}, {-1, -7, 48, 48, 4, 4},
    };
    DataMatrixMatrix matrix;
    makeWorkedExample(matrix);
    for (const Case& c : cases) {
        const auto image = DataMatrixImageBuilder().build(matrix, c.width, c.height, 4);
        ASSERT_EQ(image.width, c.imageWidth);
        ASSERT_EQ(image.height, c.imageHeight);
        // The symbol's bottom-left module is dark and starts at (left, top + 36).
        EXPECT_FALSE(isLight(image, c.left, c.top + 39)) << c.width << " x " << c.height;
        EXPECT_TRUE(isLight(image, c.left - 1, c.top + 39)) << c.width << " x " << c.height;
        EXPECT_TRUE(isLight(image, c.left, c.top + 40)) << c.width << " x " << c.height;
        EXPECT_FALSE(isLight(image, c.left, c.top)) << c.width << " x " << c.height;
        EXPECT_TRUE(isLight(image, c.left, c.top - 1)) << c.width << " x " << c.height;
        EXPECT_EQ(bytesOf(image), referenceRendering(matrix, c.imageWidth, c.imageHeight, 4))
            << c.width << " x " << c.height;
    }
}

TEST(ImageBuilder, RequestsThatCannotBeDrawnAreRefused) {
    struct Case {
        int32_t width;
        int32_t height;
        int32_t moduleSize;
        std::string outcome;
    };
    const Case cases[] = {
        // Less than one module of margin on the left or top.
        {47, 48, 4, "IMAGE_TOO_SMALL"},
        {48, 47, 4, "IMAGE_TOO_SMALL"},
        {48, 48, 4, "image"},
        {40, 0, 4, "IMAGE_TOO_SMALL"},
        {1, 1, 1, "IMAGE_TOO_SMALL"},
        {11, 0, 1, "IMAGE_TOO_SMALL"},
        {12, 12, 1, "image"},
        // The symbol's extent beyond 32 bits is still measured, not wrapped.
        {INT32_MAX, 0, INT32_MAX / 4, "IMAGE_TOO_SMALL"},
        {INT32_MAX, INT32_MAX, INT32_MAX, "IMAGE_TOO_SMALL"},
        // Default sides of 12 modules beyond 32 bits, and byte counts beyond the record's 32 bits.
        {0, 0, INT32_MAX, "bad_alloc"},
        {0, 0, 178956971, "bad_alloc"},
        {0, 0, INT32_MAX / 8, "bad_alloc"},
        {INT32_MAX, INT32_MAX, 1, "bad_alloc"},
        {INT32_MAX, 0, 1000, "bad_alloc"},
        {524280, 65538, 1, "bad_alloc"},
        // The driver refuses module sizes below 1 first; the builder does not draw with them either.
        {100, 100, 0, "XSYMWIDTH"},
        {100, 100, -1, "XSYMWIDTH"},
        {0, 0, INT32_MIN, "XSYMWIDTH"},
    };
    DataMatrixMatrix matrix;
    makeWorkedExample(matrix);
    for (const Case& c : cases) {
        EXPECT_EQ(outcomeOf(matrix, c.width, c.height, c.moduleSize), c.outcome)
            << c.width << " x " << c.height << " at " << c.moduleSize;
    }
}

// An 8 x 18 symbol: square modules, the default size one module of quiet zone around 18 x 8
// modules, the margins checked on each axis against its own extent, centred as the squares.
TEST(ImageBuilder, RectangleKeepsSquareModulesAndChecksEachAxis) {
    struct Case {
        int32_t width;
        int32_t height;
        std::string outcome;
        int32_t imageWidth = 0;
        int32_t imageHeight = 0;
        int32_t left = 0;
        int32_t top = 0;
    };
    const Case cases[] = {
        {0, 0, "image", 80, 40, 4, 4},
        {80, 40, "image", 80, 40, 4, 4},
        {0, 100, "image", 80, 100, 4, 34},
        {101, 0, "image", 101, 40, 14, 4},
        {79, 40, "IMAGE_TOO_SMALL"},
        {80, 39, "IMAGE_TOO_SMALL"},
        // Room for the symbol turned on its side only.
        {40, 80, "IMAGE_TOO_SMALL"},
    };
    DataMatrixMatrix matrix;
    dmx::DataMatrixMatrixBuilder().build(dmx::ByteVector(12, 0x00), 24, matrix);
    ASSERT_EQ(matrix.cols, 18);
    ASSERT_EQ(matrix.rows, 8);
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.width) + " x " + std::to_string(c.height);
        ASSERT_EQ(outcomeOf(matrix, c.width, c.height, 4), c.outcome) << label;
        if (c.outcome != "image") {
            continue;
        }
        const auto image = DataMatrixImageBuilder().build(matrix, c.width, c.height, 4);
        ASSERT_EQ(image.width, c.imageWidth) << label;
        ASSERT_EQ(image.height, c.imageHeight) << label;
        // The finder's corner (bottom-left) and the last module of the top track (light, top right).
        EXPECT_FALSE(isLight(image, c.left, c.top + 31)) << label;
        EXPECT_TRUE(isLight(image, c.left, c.top + 32)) << label;
        EXPECT_TRUE(isLight(image, c.left + 71, c.top)) << label;
        EXPECT_FALSE(isLight(image, c.left + 71, c.top + 4)) << label;
        EXPECT_TRUE(isLight(image, c.left + 72, c.top + 4)) << label;
        EXPECT_EQ(bytesOf(image), referenceRendering(matrix, c.imageWidth, c.imageHeight, 4)) << label;
    }
}

TEST(ImageBuilder, RunRenderingEqualsThePerPixelRule) {
    std::mt19937 random(11);
    for (int32_t trial = 0; trial < 400; ++trial) {
        DataMatrixMatrix matrix;
        const auto cols = static_cast<int32_t>(random() % 30 + 1);
        const auto rows = static_cast<int32_t>(random() % 30 + 1);
        makeRandom(matrix, cols, rows, random);
        const auto m = static_cast<int32_t>(random() % 9 + 1);
        // Default, exact, odd and wide sizes.
        const int32_t width = trial % 4 == 0 ? 0 : (cols + 2) * m + static_cast<int32_t>(random() % 23);
        const int32_t height = trial % 4 == 1 ? 0 : (rows + 2) * m + static_cast<int32_t>(random() % 17);
        const auto image = DataMatrixImageBuilder().build(matrix, width, height, m);
        ASSERT_EQ(bytesOf(image), referenceRendering(matrix, image.width, image.height, m))
            << cols << " x " << rows << " modules of " << m << " in " << width << " x " << height;
    }
    // The largest symbol at 40 pixels a module.
    DataMatrixMatrix largest;
    makeRandom(largest, 144, 144, random);
    const auto image = DataMatrixImageBuilder().build(largest, 0, 0, 40);
    ASSERT_EQ(image.width, 5840);
    EXPECT_EQ(bytesOf(image), referenceRendering(largest, 5840, 5840, 40));
}

// Modules of more than 8 pixels, of more than a 64-bit word, and rows wider than the renderer
// builds at a time (4096 bytes), so that modules straddle the pieces of a row.
TEST(ImageBuilder, LargeModulesAndWideRowsEqualThePerPixelRule) {
    std::mt19937 random(12);
    for (int32_t trial = 0; trial < 60; ++trial) {
        DataMatrixMatrix matrix;
        const auto cols = static_cast<int32_t>(random() % 20 + 1);
        const auto rows = static_cast<int32_t>(random() % 4 + 1);
        makeRandom(matrix, cols, rows, random);
        const auto m = static_cast<int32_t>(trial % 3 == 0 ? random() % 8 + 1 : random() % 90 + 9);
        const int32_t width = trial % 2 == 0 ? 0 : (cols + 2) * m + static_cast<int32_t>(random() % 70000);
        const int32_t height = (rows + 2) * m + static_cast<int32_t>(random() % 5);
        const auto image = DataMatrixImageBuilder().build(matrix, width, height, m);
        ASSERT_EQ(bytesOf(image), referenceRendering(matrix, image.width, image.height, m))
            << cols << " x " << rows << " modules of " << m << " in " << width << " x " << height;
    }
    // A symbol wider than one piece, its modules not on byte boundaries.
    DataMatrixMatrix wide;
    makeRandom(wide, 144, 2, random);
    const auto image = DataMatrixImageBuilder().build(wide, 0, 0, 293);
    EXPECT_EQ(bytesOf(image), referenceRendering(wide, image.width, image.height, 293));
}

}  // namespace
