#pragma once

#include <cstddef>
#include <cstdint>

#include "corvane_pmp.h"

namespace pmphost {

// A read-only view of a one-bit image in the plug-in's format: rows from the top, each row
// (width + 7) / 8 bytes, most significant bit leftmost, 1 = light, 0 = dark.
class MonoBitmap {
  public:
    MonoBitmap(size_t width, size_t height, const uint8_t* bits);

    // Checks the record the plug-in returned before anything reads it; throws EncodeError.
    static MonoBitmap fromRecord(const ImageResultRecord& record);

    size_t width() const { return columns; }
    size_t height() const { return rows; }
    size_t bytesPerRow() const { return stride; }
    const uint8_t* row(size_t y) const { return bits + y * stride; }
    bool isDark(size_t x, size_t y) const { return ((row(y)[x / 8] >> (7 - x % 8)) & 1u) == 0; }

  private:
    size_t columns;
    size_t rows;
    size_t stride;
    const uint8_t* bits;
};

}  // namespace pmphost
