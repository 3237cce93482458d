#include "symbol/PmpImage.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

namespace dmx {

namespace {

static_assert(std::numeric_limits<size_t>::max() >= std::numeric_limits<uint32_t>::max());

// Bits x0 to x1 - 1 of one row, counted from the most significant bit of row[0], are cleared.
void clearBits(uint8_t* row, int64_t x0, int64_t x1) {
    const auto first = static_cast<size_t>(x0 / 8);
    const auto last = static_cast<size_t>((x1 - 1) / 8);
    const auto headMask = static_cast<uint8_t>(0xFFu >> (x0 % 8));            // bits from x0 on
    const auto tailMask = static_cast<uint8_t>(0xFFu << (7 - (x1 - 1) % 8));  // bits up to x1 - 1
    if (first == last) {
        row[first] &= static_cast<uint8_t>(~(headMask & tailMask));
        return;
    }
    row[first] &= static_cast<uint8_t>(~headMask);
    std::memset(row + first + 1, 0, last - first - 1);
    row[last] &= static_cast<uint8_t>(~tailMask);
}

}  // namespace

PmpImage::PmpImage(int32_t width, int32_t height) : PmpImage(width, height, Unfilled{}) {
    std::memset(pixels, 0xFF, static_cast<size_t>(int64_t{bytesPerRow} * this->height));
}

PmpImage::PmpImage(int32_t width, int32_t height, Unfilled) {
    const int64_t rowBytes = (int64_t{width} + 7) / 8;
    const int64_t byteCount = rowBytes * int64_t{height};
    // The result record carries the byte count in 32 bits.
    if (width < 0 || height < 0 || byteCount > int64_t{std::numeric_limits<uint32_t>::max()}) {
        throw std::bad_alloc();
    }
    pixels = new uint8_t[static_cast<size_t>(byteCount)];
    this->width = width;
    this->height = height;
    bytesPerRow = static_cast<int32_t>(rowBytes);
}

PmpImage::~PmpImage() {
    delete[] pixels;
}

void PmpImage::setPixel(int32_t x, int32_t y, int32_t value) {
    if ((value & 1) != 0) {
        return;
    }
    const int64_t byte = int64_t{bytesPerRow} * y + x / 8;
    pixels[byte] &= static_cast<uint8_t>(~(0x80u >> (x % 8)));
}

void PmpImage::fillRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t value) {
    if (x0 >= x1 || y0 >= y1 || (value & 1) != 0) {
        return;
    }
    for (int64_t y = y0; y < y1; ++y) {
        clearBits(pixels + int64_t{bytesPerRow} * y, x0, x1);
    }
}

}  // namespace dmx
