#include "SymbolImage.h"

#include <utility>

namespace dmbind {

SymbolImage::SymbolImage(const ImageResultRecord& record)
    : SymbolImage(record.width, record.height,
                  std::vector<uint8_t>(record.pixels, record.pixels + record.byteCount)) {}

SymbolImage::SymbolImage(int32_t width, int32_t height, std::vector<uint8_t> pixels)
    : pixelWidth(width > 0 ? width : 0),
      pixelHeight(height > 0 ? height : 0),
      rowBytes((static_cast<size_t>(pixelWidth) + 7) / 8),
      bits(std::move(pixels)) {
    // A buffer shorter than its rows would be read out of bounds: treat its rows as absent.
    if (bits.size() < rowBytes * static_cast<size_t>(pixelHeight)) {
        pixelHeight = rowBytes == 0 ? 0 : static_cast<int32_t>(bits.size() / rowBytes);
    }
    symbol = locateSymbol();
}

bool SymbolImage::isDark(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= pixelWidth || y >= pixelHeight) {
        return false;
    }
    const uint8_t byte = bits[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) / 8];
    return (byte & (0x80u >> (static_cast<unsigned>(x) % 8))) == 0;
}

bool SymbolImage::isDarkModule(int32_t row, int32_t col) const {
    const int32_t half = symbol.modulePixels / 2;
    return isDark(symbol.left + col * symbol.modulePixels + half,
                  symbol.top + row * symbol.modulePixels + half);
}

// Every ECC 200 symbol has a solid dark left edge and bottom edge, and a top edge that alternates
// from a dark top-left module, inside a light quiet zone. So the first dark pixel is the symbol's
// top-left corner, the first dark run of the top row is one module, the left edge gives the height
// and the bottom edge the width.
SymbolGeometry SymbolImage::locateSymbol() const {
    SymbolGeometry found;
    for (int32_t y = 0; y < pixelHeight; ++y) {
        for (int32_t x = 0; x < pixelWidth; ++x) {
            if (!isDark(x, y)) {
                continue;
            }
            found.left = x;
            found.top = y;
            int32_t module = 0;
            while (isDark(x + module, y)) {
                ++module;
            }
            int32_t bottom = y;
            while (isDark(x, bottom + 1)) {
                ++bottom;
            }
            int32_t right = x;
            while (isDark(right + 1, bottom)) {
                ++right;
            }
            found.modulePixels = module;
            found.rows = (bottom - y + 1) / module;
            found.cols = (right - x + 1) / module;
            return found;
        }
    }
    return found;
}

}  // namespace dmbind
