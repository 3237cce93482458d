#include "symbol/PmpImage.h"

#include <limits>
#include <new>

namespace dmx {

PmpImage::PmpImage(int32_t width, int32_t height) {
    const int64_t rowBytes = (int64_t{width} + 7) / 8;
    const int64_t byteCount = rowBytes * int64_t{height};
    // The result record carries the byte count in 32 bits; with the slack the allocation must
    // still fit size_t, which on 32-bit systems it need not.
    if (width < 0 || height < 0 || byteCount > int64_t{std::numeric_limits<uint32_t>::max()} ||
        static_cast<uint64_t>(byteCount) > std::numeric_limits<size_t>::max() - slack) {
        throw std::bad_alloc();
    }
    pixels = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(byteCount) + slack);
    this->width = width;
    this->height = height;
    bytesPerRow = static_cast<int32_t>(rowBytes);
}

}  // namespace dmx
