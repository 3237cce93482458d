#pragma once

#include <cstdint>

namespace dmx {

// A one-bit-per-pixel image: rows from the top, bytesPerRow bytes each, most significant bit
// leftmost, 1 light and 0 dark. A new image is all light. The buffer is an array allocation that
// can be handed on to a result record.
class PmpImage {
  public:
    // Asks for a buffer that is not pre-filled, for a renderer that writes every byte itself.
    struct Unfilled {};

    // Throws std::bad_alloc when the image cannot be represented in a result record.
    PmpImage(int32_t width, int32_t height);
    PmpImage(int32_t width, int32_t height, Unfilled);
    PmpImage(const PmpImage&) = delete;
    PmpImage& operator=(const PmpImage&) = delete;
    virtual ~PmpImage();

    // Makes the pixel dark when the lowest bit of value is 0; no range check.
    void setPixel(int32_t x, int32_t y, int32_t value);
    // setPixel over x0 <= x < x1, y0 <= y < y1.
    void fillRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t value);

    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerRow = 0;
};

}  // namespace dmx
