#include "TerminalPreview.h"

#include <algorithm>
#include <numeric>

namespace pmphost {
namespace {

struct Box {
    size_t left = 0, top = 0, right = 0, bottom = 0;  // half-open, in pixels
};

// The smallest box around the dark pixels; empty (all zero) when there are none.
Box darkBox(const MonoBitmap& bitmap) {
    Box box{bitmap.width(), bitmap.height(), 0, 0};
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
    return box.right == 0 ? Box{} : box;
}

// The module size in pixels: every run of equal pixels inside the symbol is a whole number of
// modules, so the greatest common divisor of the run lengths is the module (or a multiple of it).
size_t moduleSize(const MonoBitmap& bitmap, const Box& box) {
    size_t size = 0;
    for (size_t y = box.top; y < box.bottom; ++y) {
        size_t run = 1;
        for (size_t x = box.left + 1; x <= box.right; ++x) {
            if (x < box.right && bitmap.isDark(x, y) == bitmap.isDark(x - 1, y)) {
                ++run;
            } else {
                size = std::gcd(size, run);
                run = 1;
            }
        }
    }
    for (size_t x = box.left; x < box.right; ++x) {
        size_t run = 1;
        for (size_t y = box.top + 1; y <= box.bottom; ++y) {
            if (y < box.bottom && bitmap.isDark(x, y) == bitmap.isDark(x, y - 1)) {
                ++run;
            } else {
                size = std::gcd(size, run);
                run = 1;
            }
        }
    }
    return size == 0 ? 1 : size;
}

}  // namespace

void drawTerminalPreview(const MonoBitmap& bitmap, std::ostream& out) {
    const Box box = darkBox(bitmap);
    const size_t module = moduleSize(bitmap, box);
    // Module grid with one light module around the symbol.
    const auto columns = static_cast<long long>((box.right - box.left) / module) + 2;
    const auto rows = static_cast<long long>((box.bottom - box.top) / module) + 2;
    auto light = [&](long long column, long long row) {
        if (column < 1 || row < 1 || column > columns - 2 || row > rows - 2) {
            return true;
        }
        return !bitmap.isDark(box.left + static_cast<size_t>(column - 1) * module,
                              box.top + static_cast<size_t>(row - 1) * module);
    };
    for (long long row = 0; row < rows; row += 2) {
        for (long long column = 0; column < columns; ++column) {
            const bool upper = light(column, row);
            const bool lower = row + 1 < rows ? light(column, row + 1) : false;
            out << (upper ? (lower ? "\u2588" : "\u2580") : (lower ? "\u2584" : " "));
        }
        out << '\n';
    }
}

}  // namespace pmphost
