#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace dmx {

// A one-bit-per-pixel image: rows from the top, bytesPerRow bytes each, most significant bit
// leftmost, 1 light and 0 dark. A value that can be moved, not copied. The buffer is an array
// allocation that can be handed on to a result record (pixels.release()).
class PmpImage {
  public:
    // Bytes the buffer holds beyond the image, so that a renderer may store whole 64-bit words up
    // to its last byte; nothing reads them.
    static constexpr size_t slack = 8;

    // The buffer is not filled: the renderer writes every byte. Throws std::bad_alloc when the
    // image cannot be represented in a result record.
    PmpImage(int32_t width, int32_t height);

    std::unique_ptr<uint8_t[]> pixels;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerRow = 0;
};

}  // namespace dmx
