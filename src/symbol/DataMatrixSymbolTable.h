#pragma once

#include <array>
#include <cstdint>

namespace dmx {

// The ECC 200 symbol sizes of ISO/IEC 16022 (symbol attribute table), indexed by symbolIndex:
// 0 to 23 the squares from 10 x 10 to 144 x 144 in ascending capacity, 24 to 29 the rectangles
// from 8 x 18 to 16 x 48 (rows x cols). Read by indexing; readers pass only indices they may use.
struct DataMatrixSymbolTable {
    static constexpr int32_t symbolCount = 30;
    static constexpr int32_t squareCount = 24;
    static constexpr int32_t largestSquare = squareCount - 1;

    using Column = std::array<int32_t, symbolCount>;

    // clang-format off
    static constexpr Column rows = {
        10, 12, 14, 16, 18, 20, 22, 24, 26, 32, 36, 40, 44, 48, 52, 64, 72, 80, 88, 96, 104, 120, 132, 144,
        8, 8, 12, 12, 16, 16};
    static constexpr Column cols = {
        10, 12, 14, 16, 18, 20, 22, 24, 26, 32, 36, 40, 44, 48, 52, 64, 72, 80, 88, 96, 104, 120, 132, 144,
        18, 32, 26, 36, 36, 48};
    static constexpr Column totalCodewords = {
        8, 12, 18, 24, 32, 40, 50, 60, 72, 98, 128, 162, 200, 242, 288, 392, 512, 648, 800, 968, 1152, 1458,
        1800, 2178, 12, 21, 30, 40, 56, 77};
    static constexpr Column dataCodewords = {
        3, 5, 8, 12, 18, 22, 30, 36, 44, 62, 86, 114, 144, 174, 204, 280, 368, 456, 576, 696, 816, 1050,
        1304, 1558, 5, 10, 16, 22, 32, 49};
    static constexpr Column ecCodewords = {
        5, 7, 10, 12, 14, 18, 20, 24, 28, 36, 42, 48, 56, 68, 84, 112, 144, 192, 224, 272, 336, 408, 496,
        620, 7, 11, 14, 18, 24, 28};
    static constexpr Column blocks = {
        1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 4, 4, 4, 4, 6, 6, 8, 10,
        1, 1, 1, 1, 1, 1};
    static constexpr Column ecPerBlock = {
        5, 7, 10, 12, 14, 18, 20, 24, 28, 36, 42, 48, 56, 68, 42, 56, 36, 48, 56, 68, 56, 68, 62, 62,
        7, 11, 14, 18, 24, 28};
    // clang-format on
};

}  // namespace dmx
