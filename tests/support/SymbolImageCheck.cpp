#include "SymbolImageCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace dmxtest {
namespace {

// Rows and columns in modules of the ECC 200 symbols: the squares, the rectangles of ISO/IEC 16022
// and the DMRE sizes of ISO/IEC 21471.
struct Size {
    int64_t rows;
    int64_t cols;
    friend bool operator==(const Size&, const Size&) = default;
};

constexpr std::array<Size, 48> symbolSizes = {{
    {10, 10}, {12, 12}, {14, 14}, {16, 16}, {18, 18},   {20, 20},   {22, 22},   {24, 24},
    {26, 26}, {32, 32}, {36, 36}, {40, 40}, {44, 44},   {48, 48},   {52, 52},   {64, 64},
    {72, 72}, {80, 80}, {88, 88}, {96, 96}, {104, 104}, {120, 120}, {132, 132}, {144, 144},
    {8, 18},  {8, 32},  {12, 26}, {12, 36}, {16, 36},   {16, 48},   {8, 48},    {8, 64},
    {8, 80},  {8, 96},  {8, 120}, {8, 144}, {12, 64},   {12, 88},   {16, 64},   {20, 36},
    {20, 44}, {20, 64}, {22, 48}, {24, 48}, {24, 64},   {26, 40},   {26, 48},   {26, 64},
}};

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
    const int64_t width = right - left;
    const int64_t height = bottom - top;
    // The top edge alternates from a dark corner, so its first dark run is one module wide.
    int64_t m = 0;
    while (left + m < right && bitmap.dark(left + m, top)) {
        ++m;
    }
    if (m == 0) {
        return describe("light top-left corner of the dark pixels at", left, top);
    }
    if (width % m != 0 || height % m != 0) {
        return describe("symbol not of whole modules: width, height", width, height);
    }
    if (std::find(symbolSizes.begin(), symbolSizes.end(), Size{height / m, width / m}) == symbolSizes.end()) {
        return describe("no symbol size: rows, columns", height / m, width / m);
    }
    const int64_t rows = height / m;
    const int64_t cols = width / m;
    for (int64_t r = 0; r < rows; ++r) {
        for (int64_t c = 0; c < cols; ++c) {
            const int64_t x = left + c * m;
            const int64_t y = top + r * m;
            if (!bitmap.uniform(x, y, m)) {
                return describe("module not uniform at column, row", c, r);
            }
            // Solid edges: left column and bottom row. Alternating: the top row from a dark
            // corner, the right column from a dark bottom corner (every side is even).
            const bool dark = bitmap.dark(x, y);
            if ((c == 0 || r == rows - 1) && !dark) {
                return describe("light module in a solid finder edge at column, row", c, r);
            }
            const bool alternating = c != 0 && r != rows - 1 && (r == 0 || c == cols - 1);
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
    if (left != (bitmap.width - width) / 2 || top != (bitmap.height - height) / 2) {
        return describe("symbol not centred: left, top", left, top);
    }
    return {};
}

}  // namespace dmxtest
