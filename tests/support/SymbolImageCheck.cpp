#include "SymbolImageCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace dmxtest {
namespace {

// Side lengths in modules of the square ECC 200 symbols.
constexpr std::array<int64_t, 24> squareSides = {10, 12, 14, 16, 18, 20, 22, 24, 26,  32,  36,  40,
                                                 44, 48, 52, 64, 72, 80, 88, 96, 104, 120, 132, 144};

class Bitmap {
  public:
    explicit Bitmap(const ImageResultRecord& image)
        : pixels(image.pixels), width(image.width), height(image.height), bytesPerRow((width + 7) / 8) {}

    bool dark(int64_t x, int64_t y) const {
        const uint8_t byte = pixels[y * bytesPerRow + x / 8];
        return ((byte >> (7 - x % 8)) & 1) == 0;
    }
    // The bits after the last pixel of row y.
    bool paddingLight(int64_t y) const {
        for (int64_t x = width; x < bytesPerRow * 8; ++x) {
            if (((pixels[y * bytesPerRow + x / 8] >> (7 - x % 8)) & 1) == 0) {
                return false;
            }
        }
        return true;
    }
    // Every pixel of the m x m square at (x, y) has the colour of its first pixel.
    bool uniform(int64_t x, int64_t y, int64_t m) const {
        const bool first = dark(x, y);
        for (int64_t dy = 0; dy < m; ++dy) {
            for (int64_t dx = 0; dx < m; ++dx) {
                if (dark(x + dx, y + dy) != first) {
                    return false;
                }
            }
        }
        return true;
    }

    const uint8_t* pixels;
    int64_t width;
    int64_t height;
    int64_t bytesPerRow;
};

std::string describe(const char* what, int64_t a, int64_t b) {
    return std::string(what) + " (" + std::to_string(a) + ", " + std::to_string(b) + ")";
}

}  // namespace

std::string symbolImageFault(const ImageResultRecord& image) {
    if (image.format != 1 || image.reserved != 0) {
        return describe("format, reserved", image.format, image.reserved);
    }
    if (image.width < 1 || image.height < 1 || image.pixels == nullptr) {
        return describe("empty image of width, height", image.width, image.height);
    }
    const Bitmap bitmap(image);
    if (static_cast<int64_t>(image.byteCount) != bitmap.bytesPerRow * bitmap.height) {
        return describe("byteCount is not bytes per row x height", image.byteCount,
                        bitmap.bytesPerRow * bitmap.height);
    }

    int64_t left = bitmap.width, right = -1, top = bitmap.height, bottom = -1;
    for (int64_t y = 0; y < bitmap.height; ++y) {
        if (!bitmap.paddingLight(y)) {
            return describe("dark padding bit in row, width", y, bitmap.width);
        }
        for (int64_t x = 0; x < bitmap.width; ++x) {
            if (bitmap.dark(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    if (right < 0) {
        return "no dark pixel";
    }
    const int64_t side = right - left;
    if (bottom - top != side) {
        return describe("symbol is not square", side, bottom - top);
    }
    // The top edge alternates from a dark corner, so its first dark run is one module wide.
    int64_t m = 0;
    while (left + m < right && bitmap.dark(left + m, top)) {
        ++m;
    }
    if (side % m != 0 || std::find(squareSides.begin(), squareSides.end(), side / m) == squareSides.end()) {
        return describe("no square symbol size: side, module", side, m);
    }
    const int64_t modules = side / m;
    for (int64_t r = 0; r < modules; ++r) {
        for (int64_t c = 0; c < modules; ++c) {
            const int64_t x = left + c * m;
            const int64_t y = top + r * m;
            if (!bitmap.uniform(x, y, m)) {
                return describe("module not uniform at column, row", c, r);
            }
            // Solid edges: left column and bottom row. Alternating: the top row from a dark
            // corner, the right column from a dark bottom corner (every side is even).
            const bool dark = bitmap.dark(x, y);
            if ((c == 0 || r == modules - 1) && !dark) {
                return describe("light module in a solid finder edge at column, row", c, r);
            }
            const bool alternating = c != 0 && r != modules - 1 && (r == 0 || c == modules - 1);
            if (alternating && dark != (r == 0 ? c % 2 == 0 : r % 2 == 1)) {
                return describe("broken alternating edge at column, row", c, r);
            }
        }
    }
    const int64_t rightMargin = bitmap.width - right;
    const int64_t bottomMargin = bitmap.height - bottom;
    if (left < m || top < m || rightMargin < m || bottomMargin < m) {
        return describe("margin below one module: left, top", left, top);
    }
    if (left != (bitmap.width - side) / 2 || top != (bitmap.height - side) / 2) {
        return describe("symbol not centred: left, top", left, top);
    }
    return {};
}

}  // namespace dmxtest
