#pragma once

#include <cstdint>
#include <vector>

#include "image/MonoBitmap.h"

namespace pmphost {

// A symbol read back from the image the plug-in rendered: its size and its codewords in placement
// order, split into the data and the error correction.
struct SymbolCodewords {
    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<uint8_t> data;
    std::vector<uint8_t> errorCorrection;
};

// Finds the symbol in the image (dark modules inside a light quiet zone), takes the module size
// from the first module of the top timing pattern and the number of rows and columns from the
// timing patterns, samples each module at its centre and undoes the module placement. Reads the
// upright, unmirrored symbols with square modules of whole pixels that the plug-in renders.
// Throws EncodeError saying what does not look like a symbol.
SymbolCodewords readSymbol(const MonoBitmap& image);

}  // namespace pmphost
