#pragma once

#include <array>
#include <cstdint>

namespace dmx {

// The ECC 200 symbol sizes, indexed by symbolIndex: 0 to 23 the squares of ISO/IEC 16022 from
// 10 x 10 to 144 x 144 in ascending capacity, 24 to 29 its rectangles from 8 x 18 to 16 x 48, and
// 30 to 47 the rectangular extension (DMRE) of ISO/IEC 21471 from 8 x 48 to 26 x 64, all as
// rows x cols. Read by indexing; readers pass only indices they may use.
struct DataMatrixSymbolTable {
    static constexpr int32_t symbolCount = 48;
    static constexpr int32_t squareCount = 24;
    static constexpr int32_t largestSquare = squareCount - 1;
    static constexpr int32_t firstRectangle = squareCount;
    static constexpr int32_t firstDmre = 30;

    using Column = std::array<int32_t, symbolCount>;

    // clang-format off
    static constexpr Column rows = {
        10, 12, 14, 16, 18, 20, 22, 24, 26, 32, 36, 40, 44, 48, 52, 64, 72, 80, 88, 96, 104, 120, 132, 144,
        8, 8, 12, 12, 16, 16,
        8, 8, 8, 8, 8, 8, 12, 12, 16, 20, 20, 20, 22, 24, 24, 26, 26, 26};
    static constexpr Column cols = {
        10, 12, 14, 16, 18, 20, 22, 24, 26, 32, 36, 40, 44, 48, 52, 64, 72, 80, 88, 96, 104, 120, 132, 144,
        18, 32, 26, 36, 36, 48,
        48, 64, 80, 96, 120, 144, 64, 88, 64, 36, 44, 64, 48, 48, 64, 40, 48, 64};
    static constexpr Column totalCodewords = {
        8, 12, 18, 24, 32, 40, 50, 60, 72, 98, 128, 162, 200, 242, 288, 392, 512, 648, 800, 968, 1152, 1458,
        1800, 2178, 12, 21, 30, 40, 56, 77,
        33, 42, 54, 66, 81, 99, 70, 100, 98, 72, 90, 126, 110, 121, 154, 108, 132, 168};
    static constexpr Column dataCodewords = {
        3, 5, 8, 12, 18, 22, 30, 36, 44, 62, 86, 114, 144, 174, 204, 280, 368, 456, 576, 696, 816, 1050,
        1304, 1558, 5, 10, 16, 22, 32, 49,
        18, 24, 32, 38, 49, 63, 43, 64, 62, 44, 56, 84, 72, 80, 108, 70, 90, 118};
    static constexpr Column ecCodewords = {
        5, 7, 10, 12, 14, 18, 20, 24, 28, 36, 42, 48, 56, 68, 84, 112, 144, 192, 224, 272, 336, 408, 496,
        620, 7, 11, 14, 18, 24, 28,
        15, 18, 22, 28, 32, 36, 27, 36, 36, 28, 34, 42, 38, 41, 46, 38, 42, 50};
    static constexpr Column blocks = {
        1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 4, 4, 4, 4, 6, 6, 8, 10,
        1, 1, 1, 1, 1, 1,
        1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    static constexpr Column ecPerBlock = {
        5, 7, 10, 12, 14, 18, 20, 24, 28, 36, 42, 48, 56, 68, 42, 56, 36, 48, 56, 68, 56, 68, 62, 62,
        7, 11, 14, 18, 24, 28,
        15, 18, 22, 28, 32, 36, 27, 36, 36, 28, 34, 42, 38, 41, 46, 38, 42, 50};
    // clang-format on
};

}  // namespace dmx
