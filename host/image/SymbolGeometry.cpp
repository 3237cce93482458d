#include "image/SymbolGeometry.h"

#include <algorithm>
#include <numeric>

namespace pmphost {

PixelBox darkBox(const MonoBitmap& bitmap) {
    PixelBox box{bitmap.width(), bitmap.height(), 0, 0};
    for (size_t y = 0; y < bitmap.height(); ++y) {
        for (size_t x = 0; x < bitmap.width(); ++x) {
            if (bitmap.isDark(x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return box.right == 0 ? PixelBox{} : box;
}

size_t moduleSize(const MonoBitmap& bitmap, const PixelBox& symbol) {
    size_t size = 0;
    for (size_t y = symbol.top; y < symbol.bottom; ++y) {
        size_t run = 1;
        for (size_t x = symbol.left + 1; x <= symbol.right; ++x) {
            if (x < symbol.right && bitmap.isDark(x, y) == bitmap.isDark(x - 1, y)) {
                ++run;
            } else {
                size = std::gcd(size, run);
                run = 1;
            }
        }
    }
    for (size_t x = symbol.left; x < symbol.right; ++x) {
        size_t run = 1;
        for (size_t y = symbol.top + 1; y <= symbol.bottom; ++y) {
            if (y < symbol.bottom && bitmap.isDark(x, y) == bitmap.isDark(x, y - 1)) {
                ++run;
            } else {
                size = std::gcd(size, run);
                run = 1;
            }
        }
    }
    return size == 0 ? 1 : size;
}

}  // namespace pmphost
