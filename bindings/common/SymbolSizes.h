#pragma once

#include <cstdint>
#include <vector>

namespace dmbind {

// One of the 48 Data Matrix sizes, rows first, as "symbolSize" takes it.
struct SymbolSize {
    int32_t rows;
    int32_t cols;
    const char* shape;  // "square", "rectangle" (ISO/IEC 16022) or "dmre" (ISO/IEC 21471)
    int32_t dataCodewords;
};

// The 24 squares, the 6 rectangles and the 18 DMRE sizes, each group smallest first.
std::vector<SymbolSize> symbolSizes();

}  // namespace dmbind
