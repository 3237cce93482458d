#include "symbol/DataMatrixImageBuilder.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

#include "plugin/DataMatrixEncoderException.h"

namespace dmx {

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
    auto image =
        std::make_unique<PmpImage>(static_cast<int32_t>(imageWidth), static_cast<int32_t>(imageHeight));

    // Each module row is drawn into its first pixel row, one fillRect per run of dark modules, and
    // that row is copied to the other moduleSize - 1.
    const auto rowBytes = static_cast<size_t>(image->bytesPerRow);
    for (int64_t r = 0; r < rows; ++r) {
        const uint8_t* moduleRow = matrix.modules.get() + r * cols;
        const int64_t y = top + r * m;
        for (int64_t c = 0; c < cols;) {
            if (moduleRow[c] == 0) {
                ++c;
                continue;
            }
            const int64_t runStart = c;
            while (c < cols && moduleRow[c] != 0) {
                ++c;
            }
            image->fillRect(static_cast<int32_t>(left + runStart * m), static_cast<int32_t>(y),
                            static_cast<int32_t>(left + c * m), static_cast<int32_t>(y + 1), 0);
        }
        const uint8_t* first = image->pixels + static_cast<size_t>(y) * rowBytes;
        for (int64_t k = 1; k < m; ++k) {
            std::memcpy(image->pixels + static_cast<size_t>(y + k) * rowBytes, first, rowBytes);
        }
    }
    return image;
}

}  // namespace dmx
