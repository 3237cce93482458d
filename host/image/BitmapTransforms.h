#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "image/MonoBitmap.h"

namespace pmphost {

// A one-bit image that owns its pixels, in MonoBitmap's layout; made all light, padding bits 1.
class OwnedBitmap {
  public:
    OwnedBitmap(size_t width, size_t height);

    MonoBitmap view() const { return MonoBitmap(columns, rows, bits.data()); }
    void setDark(size_t x, size_t y) {
        bits[y * stride + x / 8] &= static_cast<uint8_t>(~(0x80u >> (x % 8)));
    }

  private:
    size_t columns;
    size_t rows;
    size_t stride;
    std::vector<uint8_t> bits;
};

// The width in pixels of a margin of modules modules of moduleSize pixels around a symbol of
// symbolWidth x symbolHeight pixels, computed in 64 bits; nothing when the image would be larger
// than 2147483647 pixels a side, which no image of the plug-in is.
std::optional<size_t> quietZoneMargin(size_t moduleSize, size_t modules, size_t symbolWidth,
                                      size_t symbolHeight);

// The symbol with a light margin of the given number of modules on every side, in place of the
// plug-in's own: the symbol's pixels are copied as they are. Throws EncodeError when the image
// holds no symbol, UsageError when the result would be too large.
OwnedBitmap withQuietZone(const MonoBitmap& bitmap, size_t modules);

// Turned clockwise by 90, 180 or 270 degrees.
OwnedBitmap rotatedClockwise(const MonoBitmap& bitmap, unsigned degrees);

// Dark and light swapped.
OwnedBitmap inverted(const MonoBitmap& bitmap);

}  // namespace pmphost
