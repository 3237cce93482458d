#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "corvane_pmp.h"

namespace dmbind {

// Where the symbol lies in its image, in pixels, and its size in modules.
struct SymbolGeometry {
    int32_t left = 0;
    int32_t top = 0;
    int32_t modulePixels = 0;
    int32_t rows = 0;
    int32_t cols = 0;
};

// The plug-in's image, copied out of its result record, with the geometry of the symbol in it:
// one bit per pixel, rows from the top, (width + 7) / 8 bytes a row, MSB leftmost, 1 light.
class SymbolImage {
  public:
    explicit SymbolImage(const ImageResultRecord& record);
    SymbolImage(int32_t width, int32_t height, std::vector<uint8_t> pixels);

    int32_t width() const { return pixelWidth; }
    int32_t height() const { return pixelHeight; }
    size_t bytesPerRow() const { return rowBytes; }
    const std::vector<uint8_t>& pixels() const { return bits; }
    const SymbolGeometry& geometry() const { return symbol; }

    // Pixels outside the image are light.
    bool isDark(int32_t x, int32_t y) const;
    // The module at (row, col) of the symbol, from the top left.
    bool isDarkModule(int32_t row, int32_t col) const;

  private:
    SymbolGeometry locateSymbol() const;

    int32_t pixelWidth;
    int32_t pixelHeight;
    size_t rowBytes;
    std::vector<uint8_t> bits;
    SymbolGeometry symbol;
};

}  // namespace dmbind
