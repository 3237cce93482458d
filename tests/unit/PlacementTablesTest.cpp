// The placement rule of the 48 symbol sizes against its invariants, an independent transcription
// of the ISO/IEC 16022 placement procedure and the worked examples, and the encoder's placement
// tables against the rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "iso16022/DataMatrixSymbolTable.h"
#include "iso16022/PlacementRule.h"
#include "symbol/PlacementTables.h"

namespace {

using dmx::DataMatrixSymbolTable;
using dmx::PlacementEntry;
using dmx::PlacementRule;
using dmx::PlacementTables;

constexpr PlacementEntry dark{PlacementEntry::fixedDark, 0};
constexpr PlacementEntry light{PlacementEntry::fixedLight, 0};

// A symbol size and the interior of one of its data regions, all in modules.
struct Layout {
    int32_t rows;
    int32_t cols;
    int32_t regionRows;
    int32_t regionCols;
};

// The squares by the region rule of ISO/IEC 16022; the rectangles of ISO/IEC 16022 and the DMRE
// sizes of ISO/IEC 21471 as their size tables give them.
Layout layoutOf(int32_t index) {
    constexpr std::array<Layout, 24> rectangles = {{
        {8, 18, 6, 16},   {8, 32, 6, 14},   {12, 26, 10, 24}, {12, 36, 10, 16}, {16, 36, 14, 16},
        {16, 48, 14, 22}, {8, 48, 6, 22},   {8, 64, 6, 14},   {8, 80, 6, 18},   {8, 96, 6, 22},
        {8, 120, 6, 18},  {8, 144, 6, 22},  {12, 64, 10, 14}, {12, 88, 10, 20}, {16, 64, 14, 14},
        {20, 36, 18, 16}, {20, 44, 18, 20}, {20, 64, 18, 14}, {22, 48, 20, 22}, {24, 48, 22, 22},
        {24, 64, 22, 14}, {26, 40, 24, 18}, {26, 48, 24, 22}, {26, 64, 24, 14},
    }};
    if (index >= DataMatrixSymbolTable::squareCount) {
        return rectangles[static_cast<size_t>(index - DataMatrixSymbolTable::squareCount)];
    }
    const int32_t side = DataMatrixSymbolTable::rows[static_cast<size_t>(index)];
    const int32_t regions = side <= 26 ? 1 : side <= 52 ? 2 : side <= 104 ? 4 : 6;
    const int32_t interior = (side - 2 * regions) / regions;
    return {side, side, interior, interior};
}

// The rule's table of a size, built once per test run.
const std::vector<PlacementEntry>& tableOf(int32_t index) {
    static std::array<std::vector<PlacementEntry>, DataMatrixSymbolTable::symbolCount> tables;
    std::vector<PlacementEntry>& table = tables[static_cast<size_t>(index)];
    if (table.empty()) {
        table = PlacementRule::tableFor(DataMatrixSymbolTable::rows[static_cast<size_t>(index)],
                                        DataMatrixSymbolTable::cols[static_cast<size_t>(index)]);
    }
    return table;
}

PlacementEntry entryAt(int32_t index, int32_t row, int32_t col) {
    const int32_t cols = DataMatrixSymbolTable::cols[static_cast<size_t>(index)];
    return tableOf(index)[static_cast<size_t>(row * cols + col)];
}

std::string describe(const PlacementEntry& entry) {
    if (entry == dark) {
        return "D";
    }
    if (entry == light) {
        return "L";
    }
    return std::to_string(entry.codeword()) + "." + std::to_string(entry.bit());
}

// The symbol character placement procedure as ISO/IEC 16022 writes it, over an nrow x ncol
// mapping matrix, with all four corner cases, and the data regions framed by finder and alignment
// patterns.
class ReferencePlacement {
  public:
    explicit ReferencePlacement(const Layout& layout) : layout(layout) {
        nrow = layout.rows / (layout.regionRows + 2) * layout.regionRows;
        ncol = layout.cols / (layout.regionCols + 2) * layout.regionCols;
        mapping.assign(static_cast<size_t>(nrow * ncol), 0);
        sweep();
    }

    // corners[k]: how often corner case k + 1 was placed.
    std::array<int32_t, 4> corners{};

    std::vector<PlacementEntry> table() const {
        std::vector<PlacementEntry> result;
        for (int32_t r = 0; r < layout.rows; ++r) {
            for (int32_t c = 0; c < layout.cols; ++c) {
                result.push_back(symbolModule(r, c));
            }
        }
        return result;
    }

  private:
    Layout layout;
    int32_t nrow;
    int32_t ncol;
    // 0 empty, 1 dark, 2 light (corner fill), else 10 x codeword number (from 1) + bit number (1-8).
    std::vector<int32_t> mapping;

    int32_t& at(int32_t row, int32_t col) { return mapping[static_cast<size_t>(row * ncol + col)]; }

    void module(int32_t row, int32_t col, int32_t chr, int32_t bit) {
        if (row < 0) {
            row += nrow;
            col += 4 - ((nrow + 4) % 8);
        }
        if (col < 0) {
            col += ncol;
            row += 4 - ((ncol + 4) % 8);
        }
        // Only the DMRE sizes 26 x 40 and 26 x 48 reach this: the column wrap of a nominal shape at
        // the left edge lands below the matrix, and the position wraps on to the top.
        if (row >= nrow) {
            row -= nrow;
        }
        ASSERT_TRUE(row >= 0 && row < nrow && col >= 0 && col < ncol);
        ASSERT_EQ(at(row, col), 0) << "module placed twice";
        at(row, col) = 10 * chr + bit;
    }

    void utah(int32_t row, int32_t col, int32_t chr) {
        module(row - 2, col - 2, chr, 1);
        module(row - 2, col - 1, chr, 2);
        module(row - 1, col - 2, chr, 3);
        module(row - 1, col - 1, chr, 4);
        module(row - 1, col, chr, 5);
        module(row, col - 2, chr, 6);
        module(row, col - 1, chr, 7);
        module(row, col, chr, 8);
    }

    void corner(int32_t which, const std::array<std::array<int32_t, 2>, 8>& positions, int32_t chr) {
        ++corners[static_cast<size_t>(which - 1)];
        for (int32_t bit = 1; bit <= 8; ++bit) {
            const auto& position = positions[static_cast<size_t>(bit - 1)];
            module(position[0], position[1], chr, bit);
        }
    }

    void sweep() {
        int32_t chr = 1;
        int32_t row = 4;
        int32_t col = 0;
        do {
            if (row == nrow && col == 0) {
                corner(1,
                       {{{nrow - 1, 0},
                         {nrow - 1, 1},
                         {nrow - 1, 2},
                         {0, ncol - 2},
                         {0, ncol - 1},
                         {1, ncol - 1},
                         {2, ncol - 1},
                         {3, ncol - 1}}},
                       chr++);
            }
            if (row == nrow - 2 && col == 0 && ncol % 4 != 0) {
                corner(2,
                       {{{nrow - 3, 0},
                         {nrow - 2, 0},
                         {nrow - 1, 0},
                         {0, ncol - 4},
                         {0, ncol - 3},
                         {0, ncol - 2},
                         {0, ncol - 1},
                         {1, ncol - 1}}},
                       chr++);
            }
            if (row == nrow - 2 && col == 0 && ncol % 8 == 4) {
                corner(3,
                       {{{nrow - 3, 0},
                         {nrow - 2, 0},
                         {nrow - 1, 0},
                         {0, ncol - 2},
                         {0, ncol - 1},
                         {1, ncol - 1},
                         {2, ncol - 1},
                         {3, ncol - 1}}},
                       chr++);
            }
            if (row == nrow + 4 && col == 2 && ncol % 8 == 0) {
                corner(4,
                       {{{nrow - 1, 0},
                         {nrow - 1, ncol - 1},
                         {0, ncol - 3},
                         {0, ncol - 2},
                         {0, ncol - 1},
                         {1, ncol - 3},
                         {1, ncol - 2},
                         {1, ncol - 1}}},
                       chr++);
            }
            do {
                if (row < nrow && col >= 0 && at(row, col) == 0) {
                    utah(row, col, chr++);
                }
                row -= 2;
                col += 2;
            } while (row >= 0 && col < ncol);
            row += 1;
            col += 3;
            do {
                if (row >= 0 && col < ncol && at(row, col) == 0) {
                    utah(row, col, chr++);
                }
                row += 2;
                col -= 2;
            } while (row < nrow && col >= 0);
            row += 3;
            col += 1;
        } while (row < nrow || col < ncol);
        if (at(nrow - 1, ncol - 1) == 0) {
            at(nrow - 1, ncol - 1) = at(nrow - 2, ncol - 2) = 1;
            at(nrow - 1, ncol - 2) = at(nrow - 2, ncol - 1) = 2;
        }
    }

    PlacementEntry symbolModule(int32_t r, int32_t c) const {
        const int32_t framedRows = layout.regionRows + 2;
        const int32_t framedCols = layout.regionCols + 2;
        const int32_t lr = r % framedRows;
        const int32_t lc = c % framedCols;
        // Solid L on the left and bottom of each region, clock tracks on the top and right.
        if (lc == 0 || lr == framedRows - 1) {
            return dark;
        }
        if (lr == 0) {
            return lc % 2 == 0 ? dark : light;
        }
        if (lc == framedCols - 1) {
            return lr % 2 == 1 ? dark : light;
        }
        const int32_t mappingRow = r / framedRows * layout.regionRows + lr - 1;
        const int32_t mappingCol = c / framedCols * layout.regionCols + lc - 1;
        const int32_t value = mapping[static_cast<size_t>(mappingRow * ncol + mappingCol)];
        if (value == 1) {
            return dark;
        }
        if (value == 2) {
            return light;
        }
        return {value / 10 - 1, 8 - value % 10};
    }
};

TEST(PlacementTables, RuleEqualsTheStandardsProcedure) {
    for (int32_t index = 0; index < DataMatrixSymbolTable::symbolCount; ++index) {
        const std::vector<PlacementEntry> table = tableOf(index);
        const Layout layout = layoutOf(index);
        ASSERT_EQ(layout.rows, DataMatrixSymbolTable::rows[static_cast<size_t>(index)]) << index;
        ASSERT_EQ(layout.cols, DataMatrixSymbolTable::cols[static_cast<size_t>(index)]) << index;
        ASSERT_EQ(table.size(), static_cast<size_t>(layout.rows * layout.cols)) << index;
        const ReferencePlacement reference(layout);
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << index;
        EXPECT_EQ(table, reference.table()) << index;
    }
}

// The encoder's tables give every module what the rule gives it: each codeword once with its eight
// modules, the regular ones in their shape, and the fixed modules in between, covered by the pieces
// the builder copies.
TEST(PlacementTables, EachEqualsTheRule) {
    for (int32_t index = 0; index < DataMatrixSymbolTable::symbolCount; ++index) {
        const auto row = static_cast<size_t>(index);
        const auto cols = static_cast<uint16_t>(DataMatrixSymbolTable::cols[row]);
        const dmx::SymbolPlacement placement = PlacementTables::placementOf(index);
        ASSERT_EQ(placement.fixedModules.size(),
                  static_cast<size_t>(DataMatrixSymbolTable::rows[row] * DataMatrixSymbolTable::cols[row]));
        std::vector<PlacementEntry> table;
        for (const uint8_t module : placement.fixedModules) {
            ASSERT_LE(module, 1) << index;
            table.push_back(module == 1 ? dark : light);
        }
        std::vector<int32_t> placed(static_cast<size_t>(DataMatrixSymbolTable::totalCodewords[row]), 0);
        const auto enter = [&](const dmx::SymbolPlacement::Codeword& codeword) {
            ASSERT_LT(codeword.index, placed.size()) << index;
            ++placed[codeword.index];
            for (size_t k = 0; k < 8; ++k) {
                ASSERT_LT(codeword.modules[k], table.size()) << index;
                // A codeword module is light in the fixed modules.
                EXPECT_EQ(table[codeword.modules[k]], light) << index << " codeword " << codeword.index;
                table[codeword.modules[k]] = PlacementEntry(codeword.index, 7 - static_cast<int32_t>(k));
            }
        };
        for (const auto& codeword : placement.regular) {
            const uint16_t first = codeword.modules[0];
            const std::array<uint16_t, 8> shape = {first,
                                                   static_cast<uint16_t>(first + 1),
                                                   static_cast<uint16_t>(first + cols),
                                                   static_cast<uint16_t>(first + cols + 1),
                                                   static_cast<uint16_t>(first + cols + 2),
                                                   static_cast<uint16_t>(first + 2 * cols),
                                                   static_cast<uint16_t>(first + 2 * cols + 1),
                                                   static_cast<uint16_t>(first + 2 * cols + 2)};
            EXPECT_EQ(codeword.modules, shape) << index << " codeword " << codeword.index;
            enter(codeword);
        }
        for (const auto& codeword : placement.irregular) {
            enter(codeword);
        }
        EXPECT_EQ(placed, std::vector<int32_t>(placed.size(), 1)) << index;
        EXPECT_EQ(table, tableOf(index)) << index;

        // The pieces of fixed modules cover every fixed module and no codeword module.
        std::vector<bool> covered(table.size(), false);
        const auto cover = [&](std::span<const uint16_t> pieces, size_t length) {
            for (const uint16_t at : pieces) {
                ASSERT_LE(at + length, table.size()) << index;
                for (size_t k = at; k < at + length; ++k) {
                    ASSERT_LT(table[k].codeword(), 0) << index << " piece at " << at;
                    covered[k] = true;
                }
            }
        };
        cover(placement.fixedEights, 8);
        cover(placement.fixedPairs, 2);
        for (size_t k = 0; k < table.size(); ++k) {
            EXPECT_EQ(covered[k], table[k].codeword() < 0) << index << " module " << k;
        }
    }
}

TEST(PlacementTables, CornerShapesOccurOnlyWhereExpected) {
    // Sides with corner case 1 and with corner case 2; cases 3 and 4 never occur in squares.
    const std::vector<int32_t> corner1 = {14, 22, 32, 40, 48, 120, 144};
    const std::vector<int32_t> corner2 = {16, 24};
    for (int32_t index = 0; index < DataMatrixSymbolTable::squareCount; ++index) {
        const int32_t side = layoutOf(index).rows;
        const ReferencePlacement reference(layoutOf(index));
        const auto contains = [side](const std::vector<int32_t>& sides) {
            return std::find(sides.begin(), sides.end(), side) != sides.end() ? 1 : 0;
        };
        EXPECT_EQ(reference.corners, (std::array<int32_t, 4>{contains(corner1), contains(corner2), 0, 0}))
            << side;
    }
    // The other sizes reach cases 3 and 4, so the decoders' round trips of every size judge the
    // placement of all four shapes.
    std::array<int32_t, 4> reached{};
    for (int32_t index = DataMatrixSymbolTable::squareCount; index < DataMatrixSymbolTable::symbolCount;
         ++index) {
        const ReferencePlacement reference(layoutOf(index));
        for (size_t k = 0; k < reached.size(); ++k) {
            reached[k] += reference.corners[k];
        }
    }
    EXPECT_GT(reached[2], 0);
    EXPECT_GT(reached[3], 0);
}

TEST(PlacementTables, EveryCodewordBitAppearsExactlyOnce) {
    for (int32_t index = 0; index < DataMatrixSymbolTable::symbolCount; ++index) {
        const auto total =
            static_cast<size_t>(DataMatrixSymbolTable::totalCodewords[static_cast<size_t>(index)]);
        std::vector<std::array<int32_t, 8>> seen(total);
        size_t codewordModules = 0;
        for (const PlacementEntry& entry : tableOf(index)) {
            if (entry.codeword() < 0) {
                EXPECT_TRUE(entry == dark || entry == light) << index;
                continue;
            }
            ASSERT_LT(static_cast<size_t>(entry.codeword()), total) << index;
            ASSERT_TRUE(entry.bit() >= 0 && entry.bit() < 8) << index;
            ++seen[static_cast<size_t>(entry.codeword())][static_cast<size_t>(entry.bit())];
            ++codewordModules;
        }
        EXPECT_EQ(codewordModules, 8 * total) << index;
        for (size_t k = 0; k < total; ++k) {
            EXPECT_EQ(seen[k], (std::array<int32_t, 8>{1, 1, 1, 1, 1, 1, 1, 1}))
                << index << " codeword " << k;
        }
    }
}

TEST(PlacementTables, FramesOfEveryRegion) {
    for (int32_t index = 0; index < DataMatrixSymbolTable::symbolCount; ++index) {
        const Layout layout = layoutOf(index);
        const int32_t framedRows = layout.regionRows + 2;
        const int32_t framedCols = layout.regionCols + 2;
        ASSERT_EQ(layout.rows % framedRows, 0) << index;
        ASSERT_EQ(layout.cols % framedCols, 0) << index;
        for (int32_t top = 0; top < layout.rows; top += framedRows) {
            for (int32_t left = 0; left < layout.cols; left += framedCols) {
                const int32_t right = left + framedCols - 1;
                const int32_t bottom = top + framedRows - 1;
                const std::string region =
                    std::to_string(index) + " region at " + std::to_string(top) + ", " + std::to_string(left);
                // Left column and bottom row solid dark; the top row alternates from dark at the
                // left, the right column from light at the top. The solid edges win where they
                // cross.
                for (int32_t k = 0; k < framedRows; ++k) {
                    EXPECT_EQ(entryAt(index, top + k, left), dark) << region;
                    if (k != framedRows - 1) {
                        EXPECT_EQ(entryAt(index, top + k, right), k % 2 == 1 ? dark : light) << region;
                    }
                }
                for (int32_t k = 0; k < framedCols; ++k) {
                    EXPECT_EQ(entryAt(index, bottom, left + k), dark) << region;
                    if (k != 0) {
                        EXPECT_EQ(entryAt(index, top, left + k), k % 2 == 0 ? dark : light) << region;
                    }
                }
                // Inside the frame codeword bits only, but for the corner fill of the last region's
                // bottom-right 2 x 2.
                const bool lastRegion = bottom == layout.rows - 1 && right == layout.cols - 1;
                for (int32_t r = top + 1; r < bottom; ++r) {
                    for (int32_t c = left + 1; c < right; ++c) {
                        const bool cornerFill = lastRegion && r >= bottom - 2 && c >= right - 2;
                        EXPECT_TRUE(cornerFill || entryAt(index, r, c).codeword() >= 0)
                            << region << ": " << r << ", " << c;
                    }
                }
            }
        }
    }
}

TEST(PlacementTables, WorkedTableOfTheSmallestSymbol) {
    const std::vector<std::vector<std::string>> expected = {
        {"D", "L", "D", "L", "D", "L", "D", "L", "D", "L"},
        {"D", "1.7", "1.6", "2.2", "2.1", "2.0", "3.5", "3.4", "3.3", "D"},
        {"D", "1.5", "1.4", "1.3", "4.7", "4.6", "3.2", "3.1", "3.0", "L"},
        {"D", "1.2", "1.1", "1.0", "4.5", "4.4", "4.3", "0.7", "0.6", "D"},
        {"D", "0.3", "5.7", "5.6", "4.2", "4.1", "4.0", "0.5", "0.4", "L"},
        {"D", "0.0", "5.5", "5.4", "5.3", "7.7", "7.6", "0.2", "0.1", "D"},
        {"D", "6.6", "5.2", "5.1", "5.0", "7.5", "7.4", "7.3", "6.7", "L"},
        {"D", "6.4", "6.3", "2.7", "2.6", "7.2", "7.1", "7.0", "6.5", "D"},
        {"D", "6.1", "6.0", "2.5", "2.4", "2.3", "3.7", "3.6", "6.2", "L"},
        {"D", "D", "D", "D", "D", "D", "D", "D", "D", "D"},
    };
    for (int32_t r = 0; r < 10; ++r) {
        for (int32_t c = 0; c < 10; ++c) {
            EXPECT_EQ(describe(entryAt(0, r, c)), expected[static_cast<size_t>(r)][static_cast<size_t>(c)])
                << "(" << r << ", " << c << ")";
        }
    }
}

TEST(PlacementTables, CornerFillOfTheSizesThatNeedIt) {
    // Symbol sides whose mapping matrix leaves its bottom-right 2 x 2 unused.
    for (const int32_t index : {1, 3, 5, 7}) {
        const int32_t last = layoutOf(index).rows - 2;  // mapping (n - 1, n - 1) in symbol coordinates
        EXPECT_EQ(entryAt(index, last, last), dark) << index;
        EXPECT_EQ(entryAt(index, last - 1, last - 1), dark) << index;
        EXPECT_EQ(entryAt(index, last, last - 1), light) << index;
        EXPECT_EQ(entryAt(index, last - 1, last), light) << index;
    }
    EXPECT_EQ(entryAt(1, 9, 9), dark);
    EXPECT_EQ(entryAt(1, 10, 10), dark);
    EXPECT_EQ(entryAt(1, 9, 10), light);
    EXPECT_EQ(entryAt(1, 10, 9), light);
    // Elsewhere the bottom-right mapping module carries a codeword bit.
    for (const int32_t index : {0, 2, 4, 6, 8, 9, 23}) {
        const int32_t last = layoutOf(index).rows - 2;
        EXPECT_GE(entryAt(index, last, last).codeword(), 0) << index;
    }
}

TEST(PlacementTables, AlignmentPatternsOfTheFourRegionSymbol) {
    for (int32_t i = 0; i < 32; ++i) {
        EXPECT_EQ(entryAt(9, 15, i), dark) << "row 15 col " << i;
        EXPECT_EQ(entryAt(9, 16, i), i % 2 == 0 ? dark : light) << "row 16 col " << i;
        EXPECT_EQ(entryAt(9, i, 16), dark) << "col 16 row " << i;
        EXPECT_EQ(entryAt(9, i, 15), i % 2 == 0 ? light : dark) << "col 15 row " << i;
    }
}

}  // namespace
