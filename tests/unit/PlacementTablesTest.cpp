// The placement tables of the 24 square symbols against the placement rule, its invariants, an
// independent transcription of the ISO/IEC 16022 placement procedure and the worked examples.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "symbol/DataMatrixSymbolTable.h"
#include "symbol/PlacementRule.h"
#include "symbol/PlacementTables.h"

namespace {

using dmx::DataMatrixSymbolTable;
using dmx::PlacementEntry;
using dmx::PlacementRule;
using dmx::PlacementTables;

constexpr PlacementEntry dark{PlacementEntry::fixedDark, 0};
constexpr PlacementEntry light{PlacementEntry::fixedLight, 0};

int32_t sideOf(int32_t index) {
    return DataMatrixSymbolTable::rows[static_cast<size_t>(index)];
}

PlacementEntry entryAt(int32_t index, int32_t row, int32_t col) {
    return PlacementTables::tableFor(index)[static_cast<size_t>(row * sideOf(index) + col)];
}

std::string describe(const PlacementEntry& entry) {
    if (entry == dark) {
        return "D";
    }
    if (entry == light) {
        return "L";
    }
    return std::to_string(entry.codeword) + "." + std::to_string(entry.bit);
}

// The symbol character placement procedure as ISO/IEC 16022 writes it, over any mapping matrix,
// with all four corner cases, and the data regions framed by finder and alignment patterns.
class ReferencePlacement {
  public:
    explicit ReferencePlacement(int32_t side) : side(side) {
        regions = side <= 26 ? 1 : side <= 52 ? 2 : side <= 104 ? 4 : 6;
        interior = (side - 2 * regions) / regions;
        n = interior * regions;
        mapping.assign(static_cast<size_t>(n * n), 0);
        sweep();
    }

    // corners[k]: how often corner case k + 1 was placed.
    std::array<int32_t, 4> corners{};

    std::vector<PlacementEntry> table() const {
        std::vector<PlacementEntry> result;
        for (int32_t r = 0; r < side; ++r) {
            for (int32_t c = 0; c < side; ++c) {
                result.push_back(symbolModule(r, c));
            }
        }
        return result;
    }

  private:
    int32_t side;
    int32_t regions;
    int32_t interior;
    int32_t n;
    // 0 empty, 1 dark, 2 light (corner fill), else 10 x codeword number (from 1) + bit number (1-8).
    std::vector<int32_t> mapping;

    int32_t& at(int32_t row, int32_t col) { return mapping[static_cast<size_t>(row * n + col)]; }

    void module(int32_t row, int32_t col, int32_t chr, int32_t bit) {
        if (row < 0) {
            row += n;
            col += 4 - ((n + 4) % 8);
        }
        if (col < 0) {
            col += n;
            row += 4 - ((n + 4) % 8);
        }
        ASSERT_TRUE(row >= 0 && row < n && col >= 0 && col < n);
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
            if (row == n && col == 0) {
                corner(1,
                       {{{n - 1, 0},
                         {n - 1, 1},
                         {n - 1, 2},
                         {0, n - 2},
                         {0, n - 1},
                         {1, n - 1},
                         {2, n - 1},
                         {3, n - 1}}},
                       chr++);
            }
            if (row == n - 2 && col == 0 && n % 4 != 0) {
                corner(2,
                       {{{n - 3, 0},
                         {n - 2, 0},
                         {n - 1, 0},
                         {0, n - 4},
                         {0, n - 3},
                         {0, n - 2},
                         {0, n - 1},
                         {1, n - 1}}},
                       chr++);
            }
            if (row == n - 2 && col == 0 && n % 8 == 4) {
                corner(3,
                       {{{n - 3, 0},
                         {n - 2, 0},
                         {n - 1, 0},
                         {0, n - 2},
                         {0, n - 1},
                         {1, n - 1},
                         {2, n - 1},
                         {3, n - 1}}},
                       chr++);
            }
            if (row == n + 4 && col == 2 && n % 8 == 0) {
                corner(4,
                       {{{n - 1, 0},
                         {n - 1, n - 1},
                         {0, n - 3},
                         {0, n - 2},
                         {0, n - 1},
                         {1, n - 3},
                         {1, n - 2},
                         {1, n - 1}}},
                       chr++);
            }
            do {
                if (row < n && col >= 0 && at(row, col) == 0) {
                    utah(row, col, chr++);
                }
                row -= 2;
                col += 2;
            } while (row >= 0 && col < n);
            row += 1;
            col += 3;
            do {
                if (row >= 0 && col < n && at(row, col) == 0) {
                    utah(row, col, chr++);
                }
                row += 2;
                col -= 2;
            } while (row < n && col >= 0);
            row += 3;
            col += 1;
        } while (row < n || col < n);
        if (at(n - 1, n - 1) == 0) {
            at(n - 1, n - 1) = at(n - 2, n - 2) = 1;
            at(n - 1, n - 2) = at(n - 2, n - 1) = 2;
        }
    }

    PlacementEntry symbolModule(int32_t r, int32_t c) const {
        const int32_t regionSide = interior + 2;
        const int32_t lr = r % regionSide;
        const int32_t lc = c % regionSide;
        // Solid L on the left and bottom of each region, clock tracks on the top and right.
        if (lc == 0 || lr == regionSide - 1) {
            return dark;
        }
        if (lr == 0) {
            return lc % 2 == 0 ? dark : light;
        }
        if (lc == regionSide - 1) {
            return lr % 2 == 1 ? dark : light;
        }
        const int32_t value = mapping[static_cast<size_t>((r / regionSide * interior + lr - 1) * n +
                                                          c / regionSide * interior + lc - 1)];
        if (value == 1) {
            return dark;
        }
        if (value == 2) {
            return light;
        }
        return {static_cast<int16_t>(value / 10 - 1), static_cast<int16_t>(8 - value % 10)};
    }
};

TEST(PlacementTables, EachEqualsTheRuleAndTheStandardsProcedure) {
    for (int32_t index = 0; index < DataMatrixSymbolTable::squareCount; ++index) {
        const auto table = PlacementTables::tableFor(index);
        const std::vector<PlacementEntry> stored(table.begin(), table.end());
        const int32_t side = sideOf(index);
        ASSERT_EQ(stored.size(), static_cast<size_t>(side * side)) << index;
        EXPECT_EQ(stored, PlacementRule::tableFor(side)) << index;
        const ReferencePlacement reference(side);
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << index;
        EXPECT_EQ(stored, reference.table()) << index;
    }
}

TEST(PlacementTables, CornerShapesOccurOnlyWhereExpected) {
    // Sides with corner case 1 and with corner case 2; cases 3 and 4 never occur in squares.
    const std::vector<int32_t> corner1 = {14, 22, 32, 40, 48, 120, 144};
    const std::vector<int32_t> corner2 = {16, 24};
    for (int32_t index = 0; index < DataMatrixSymbolTable::squareCount; ++index) {
        const int32_t side = sideOf(index);
        const ReferencePlacement reference(side);
        const auto contains = [side](const std::vector<int32_t>& sides) {
            return std::find(sides.begin(), sides.end(), side) != sides.end() ? 1 : 0;
        };
        EXPECT_EQ(reference.corners, (std::array<int32_t, 4>{contains(corner1), contains(corner2), 0, 0}))
            << side;
    }
}

TEST(PlacementTables, EveryCodewordBitAppearsExactlyOnce) {
    for (int32_t index = 0; index < DataMatrixSymbolTable::squareCount; ++index) {
        const auto total =
            static_cast<size_t>(DataMatrixSymbolTable::totalCodewords[static_cast<size_t>(index)]);
        std::vector<std::array<int32_t, 8>> seen(total);
        size_t codewordModules = 0;
        for (const PlacementEntry& entry : PlacementTables::tableFor(index)) {
            if (entry.codeword < 0) {
                EXPECT_TRUE(entry == dark || entry == light) << index;
                continue;
            }
            ASSERT_LT(static_cast<size_t>(entry.codeword), total) << index;
            ASSERT_TRUE(entry.bit >= 0 && entry.bit < 8) << index;
            ++seen[static_cast<size_t>(entry.codeword)][static_cast<size_t>(entry.bit)];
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
    for (int32_t index = 0; index < DataMatrixSymbolTable::squareCount; ++index) {
        const int32_t side = sideOf(index);
        const int32_t regions = PlacementRule::regionsPerSide(side);
        const int32_t regionSide = side / regions;
        ASSERT_EQ(regionSide * regions, side) << index;
        for (int32_t origin = 0; origin < side; origin += regionSide) {
            for (int32_t other = 0; other < side; ++other) {
                const int32_t local = other % regionSide;
                // Left column and bottom row of a region solid dark.
                EXPECT_EQ(entryAt(index, other, origin), dark) << index << " col " << origin;
                EXPECT_EQ(entryAt(index, origin + regionSide - 1, other), dark) << index;
                // Top row alternates from dark at the region's left; the right column from light at
                // the top. The solid edges win where they cross.
                if (local != 0 && local != regionSide - 1) {
                    EXPECT_EQ(entryAt(index, origin, other), local % 2 == 0 ? dark : light) << index;
                    EXPECT_EQ(entryAt(index, other, origin + regionSide - 1), local % 2 == 1 ? dark : light)
                        << index;
                }
            }
            EXPECT_EQ(entryAt(index, origin, origin + regionSide - 1), light) << index;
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
        const int32_t last = sideOf(index) - 2;  // mapping (n - 1, n - 1) in symbol coordinates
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
        const int32_t last = sideOf(index) - 2;
        EXPECT_GE(entryAt(index, last, last).codeword, 0) << index;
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

TEST(PlacementTables, NoTableOutsideTheSquares) {
    for (const int32_t index : {-1, 24, 29, 30, INT32_MIN, INT32_MAX}) {
        EXPECT_TRUE(PlacementTables::tableFor(index).empty()) << index;
    }
}

}  // namespace
