#include "symbol/DataMatrixImageBuilder.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

#include "core/DataMatrixEncoderException.h"

namespace dmx {

namespace {

// Writes pixels into one image row, most significant bit leftmost, 32 at a time.
class PixelRowWriter {
  public:
    // From pixel x on; the pixels of that byte left of x are light.
    PixelRowWriter(uint8_t* row, int64_t x)
        : out(row + x / 8), pending(static_cast<int>(x % 8)), bits((uint64_t{1} << pending) - 1) {}

    // count (0 to 32) pixels, given in the lowest bits of pixels, the leftmost highest.
    void put(uint64_t pixels, int count) {
        bits = (bits << count) | pixels;
        pending += count;
        if (pending >= 32) {
            pending -= 32;
            const auto word = static_cast<uint32_t>(bits >> pending);
            out[0] = static_cast<uint8_t>(word >> 24);
            out[1] = static_cast<uint8_t>(word >> 16);
            out[2] = static_cast<uint8_t>(word >> 8);
            out[3] = static_cast<uint8_t>(word);
            out += 4;
        }
    }

    // Writes the pending pixels, the last byte completed with light ones.
    void finish() {
        while (pending >= 8) {
            pending -= 8;
            *out++ = static_cast<uint8_t>(bits >> pending);
        }
        if (pending > 0) {
            *out = static_cast<uint8_t>((bits << (8 - pending)) | (0xFFu >> pending));
        }
    }

  private:
    uint8_t* out;
    int pending;    // pixels in bits not yet written, fewer than 32 between calls
    uint64_t bits;  // the pending pixels in its lowest bits
};

// Up to this module size, four modules fit one put: their pixels come from a table indexed by the
// four modules' light bits, the first module highest.
constexpr int64_t maxGroupedModuleSize = 8;
constexpr int64_t groupModules = 4;

struct GroupPixels {
    // pixels[m - 1][light] for module size m.
    std::array<std::array<uint32_t, 16>, maxGroupedModuleSize> pixels{};

    constexpr GroupPixels() {
        for (size_t m = 1; m <= maxGroupedModuleSize; ++m) {
            const uint32_t module = (uint32_t{1} << m) - 1;
            for (uint32_t light = 0; light < 16; ++light) {
                uint32_t bits = 0;
                for (uint32_t i = 4; i-- > 0;) {
                    bits = (bits << m) | (((light >> i) & 1) != 0 ? module : 0);
                }
                pixels[m - 1][light] = bits;
            }
        }
    }
};

constexpr GroupPixels groupPixels;

uint32_t lightBits(const uint8_t* modules) {
    return static_cast<uint32_t>(modules[0] == 0) << 3 | static_cast<uint32_t>(modules[1] == 0) << 2 |
           static_cast<uint32_t>(modules[2] == 0) << 1 | static_cast<uint32_t>(modules[3] == 0);
}

}  // namespace

std::unique_ptr<PmpImage> DataMatrixImageBuilder::build(const DataMatrixMatrix& matrix, int32_t width,
                                                        int32_t height, int32_t moduleSize) {
    // The driver refuses such sizes before rendering; a negative one would draw outside the image.
    if (moduleSize < 1) {
        throw DataMatrixEncoderException(DataMatrixEncoderException::XSYMWIDTH);
    }
    // All sizes in 64 bits: a default side or the symbol's extent can exceed 32 bits.
    const int64_t m = moduleSize;
    const int64_t cols = matrix.cols;
    const int64_t rows = matrix.rows;
    const int64_t imageWidth = width < 1 ? (cols + 2) * m : width;
    const int64_t imageHeight = height < 1 ? (rows + 2) * m : height;
    const int64_t left = (imageWidth - cols * m) / 2;
    const int64_t top = (imageHeight - rows * m) / 2;
    if (left < m || top < m) {
        throw DataMatrixEncoderException(DataMatrixEncoderException::IMAGE_TOO_SMALL);
    }
    constexpr int64_t maxSide = std::numeric_limits<int32_t>::max();
    if (imageWidth > maxSide || imageHeight > maxSide) {
        throw std::bad_alloc();
    }
    // Every byte is written below, the light margins included, so the buffer is not pre-filled:
    // the symbol's pixels are written once instead of twice.
    auto image = std::make_unique<PmpImage>(static_cast<int32_t>(imageWidth),
                                            static_cast<int32_t>(imageHeight), PmpImage::Unfilled{});

    // Each module row is packed into its first pixel row in whole bytes, without a branch on the
    // module values, then that row is copied to the other moduleSize - 1. Small modules go four at
    // a time; otherwise a module is wholeWords puts of 32 pixels and one of the remaining rest.
    const int64_t wholeWords = m / 32;
    const auto rest = static_cast<int>(m % 32);
    const uint64_t restMask = (uint64_t{1} << rest) - 1;
    const auto rowBytes = static_cast<size_t>(image->bytesPerRow);
    const int64_t groups = m <= maxGroupedModuleSize ? cols / groupModules : 0;
    const int64_t bottom = top + rows * m;
    std::memset(image->pixels, 0xFF, static_cast<size_t>(top) * rowBytes);
    std::memset(image->pixels + static_cast<size_t>(bottom) * rowBytes, 0xFF,
                static_cast<size_t>(imageHeight - bottom) * rowBytes);
    const auto groupCount = static_cast<int>(groupModules * m);
    for (int64_t r = 0; r < rows; ++r) {
        const uint8_t* moduleRow = matrix.modules.get() + r * cols;
        uint8_t* first = image->pixels + static_cast<size_t>(top + r * m) * rowBytes;
        // The margins of the row light; one call, at the cost of writing the symbol's bytes twice
        // in one pixel row of each module.
        std::memset(first, 0xFF, rowBytes);
        PixelRowWriter writer(first, left);
        for (int64_t g = 0; g < groups; ++g) {
            writer.put(
                groupPixels.pixels[static_cast<size_t>(m - 1)][lightBits(moduleRow + g * groupModules)],
                groupCount);
        }
        for (int64_t c = groups * groupModules; c < cols; ++c) {
            const uint64_t light = uint64_t{0} - static_cast<uint64_t>(moduleRow[c] == 0);
            for (int64_t w = 0; w < wholeWords; ++w) {
                writer.put(light & 0xFFFFFFFFu, 32);
            }
            writer.put(light & restMask, rest);
        }
        writer.finish();
        for (int64_t k = 1; k < m; ++k) {
            std::memcpy(first + static_cast<size_t>(k) * rowBytes, first, rowBytes);
        }
    }
    return image;
}

}  // namespace dmx
