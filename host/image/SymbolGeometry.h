#pragma once

#include <cstddef>

#include "image/MonoBitmap.h"

namespace pmphost {

// A rectangle of pixels, half-open: [left, right) x [top, bottom).
struct PixelBox {
    size_t left = 0, top = 0, right = 0, bottom = 0;

    bool isEmpty() const { return right <= left || bottom <= top; }
    size_t width() const { return right - left; }
    size_t height() const { return bottom - top; }
};

// The smallest box around the dark pixels; empty (all zero) when there are none. For an ECC 200
// symbol on its light quiet zone this is the symbol itself: the finder pattern's solid left and
// bottom edges span its whole height and width.
PixelBox darkBox(const MonoBitmap& bitmap);

// The module size in pixels: every run of equal pixels inside the symbol is a whole number of
// modules, so the greatest common divisor of the run lengths is the module (the alternating edges
// of the finder pattern have runs of exactly one module).
size_t moduleSize(const MonoBitmap& bitmap, const PixelBox& symbol);

}  // namespace pmphost
