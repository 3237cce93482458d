#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "symbol/PlacementEntry.h"

namespace dmx {

// The ECC 200 symbol character placement of ISO/IEC 16022 for the square symbols: data regions
// with their finder and alignment patterns, the diagonal sweep of the codewords through the mapping
// matrix with its corner shapes, and the fixed corner fill. constexpr, so the tables are built by
// the compiler; the tests run the same rule at run time.
class PlacementRule {
  public:
    // Data regions per side of a square symbol of side modules.
    static constexpr int32_t regionsPerSide(int32_t side) {
        return side <= 26 ? 1 : side <= 52 ? 2 : side <= 104 ? 4 : 6;
    }
    // Side of the mapping matrix: the region interiors together.
    static constexpr int32_t mappingSide(int32_t side) { return side - 2 * regionsPerSide(side); }

    // Sweeps the codewords through the mapping matrix of a square symbol of side modules:
    // mappingSide(side) squared entries, each 8 x codeword + shift, or a fixed corner module.
    static constexpr void sweep(int32_t side, std::span<int32_t> mapping) {
        for (int32_t& module : mapping) {
            module = empty;
        }
        Sweep{mapping, mappingSide(side)}.run();
    }

    // Fills table (side x side entries, rows from the top) from the swept mapping matrix, adding the
    // finder and alignment patterns around the data regions.
    static constexpr void frame(int32_t side, std::span<const int32_t> mapping,
                                std::span<PlacementEntry> table) {
        const int32_t n = mappingSide(side);
        const int32_t regionInterior = n / regionsPerSide(side);
        const int32_t regionSide = regionInterior + 2;
        for (int32_t r = 0; r < side; ++r) {
            const int32_t lr = r % regionSide;
            const int32_t mappingRow = r / regionSide * regionInterior + lr - 1;
            for (int32_t c = 0; c < side; ++c) {
                const int32_t lc = c % regionSide;
                PlacementEntry& entry = table[index(r * side + c)];
                if (lr == regionSide - 1 || lc == 0) {
                    entry = dark;
                } else if (lr == 0) {
                    entry = lc % 2 == 0 ? dark : light;
                } else if (lc == regionSide - 1) {
                    entry = lr % 2 == 1 ? dark : light;
                } else {
                    const int32_t mappingCol = c / regionSide * regionInterior + lc - 1;
                    entry = toEntry(mapping[index(mappingRow * n + mappingCol)]);
                }
            }
        }
    }

    // The table of a square symbol of side modules, for checks.
    static std::vector<PlacementEntry> tableFor(int32_t side) {
        const int32_t n = mappingSide(side);
        std::vector<int32_t> mapping(static_cast<size_t>(n) * static_cast<size_t>(n));
        std::vector<PlacementEntry> table(static_cast<size_t>(side) * static_cast<size_t>(side));
        sweep(side, mapping);
        frame(side, mapping, table);
        return table;
    }

  private:
    // Mapping matrix contents: empty, a fixed module of the corner fill, or 8 x codeword + shift.
    static constexpr int32_t empty = -3;
    static constexpr PlacementEntry dark{PlacementEntry::fixedDark, 0};
    static constexpr PlacementEntry light{PlacementEntry::fixedLight, 0};

    static constexpr size_t index(int32_t i) { return static_cast<size_t>(i); }

    static constexpr PlacementEntry toEntry(int32_t module) {
        if (module < 0) {
            return module == PlacementEntry::fixedDark ? dark : light;
        }
        return {static_cast<int16_t>(module / 8), static_cast<int16_t>(module % 8)};
    }

    // The sweep over the n x n mapping matrix.
    struct Sweep {
        std::span<int32_t> mapping;
        int32_t n;
        int32_t codeword = 0;

        constexpr int32_t& at(int32_t row, int32_t col) { return mapping[index(row * n + col)]; }

        // Bit number 1 (most significant) to 8 of the current codeword, at a wrapped position.
        constexpr void place(int32_t row, int32_t col, int32_t bitNumber) {
            if (row < 0) {
                row += n;
                col += 4 - ((n + 4) % 8);
            }
            if (col < 0) {
                col += n;
                row += 4 - ((n + 4) % 8);
            }
            at(row, col) = codeword * 8 + 8 - bitNumber;
        }

        struct Position {
            int32_t row;
            int32_t col;
        };
        using Shape = std::array<Position, 8>;

        // The current codeword's bits 1 to 8 at the shape's positions, in order.
        constexpr void placeCodeword(const Shape& shape) {
            for (size_t bit = 0; bit < shape.size(); ++bit) {
                place(shape[bit].row, shape[bit].col, static_cast<int32_t>(bit) + 1);
            }
            ++codeword;
        }

        constexpr void nominal(int32_t row, int32_t col) {
            placeCodeword({{{row - 2, col - 2},
                            {row - 2, col - 1},
                            {row - 1, col - 2},
                            {row - 1, col - 1},
                            {row - 1, col},
                            {row, col - 2},
                            {row, col - 1},
                            {row, col}}});
        }

        constexpr void cornerShape1() {
            placeCodeword({{{n - 1, 0},
                            {n - 1, 1},
                            {n - 1, 2},
                            {0, n - 2},
                            {0, n - 1},
                            {1, n - 1},
                            {2, n - 1},
                            {3, n - 1}}});
        }

        constexpr void cornerShape2() {
            placeCodeword({{{n - 3, 0},
                            {n - 2, 0},
                            {n - 1, 0},
                            {0, n - 4},
                            {0, n - 3},
                            {0, n - 2},
                            {0, n - 1},
                            {1, n - 1}}});
        }

        constexpr void run() {
            int32_t row = 4;
            int32_t col = 0;
            do {
                if (row == n && col == 0) {
                    cornerShape1();
                }
                if (row == n - 2 && col == 0 && n % 4 != 0) {
                    cornerShape2();
                }
                do {
                    if (row < n && col >= 0 && at(row, col) == empty) {
                        nominal(row, col);
                    }
                    row -= 2;
                    col += 2;
                } while (row >= 0 && col < n);
                row += 1;
                col += 3;
                do {
                    if (row >= 0 && col < n && at(row, col) == empty) {
                        nominal(row, col);
                    }
                    row += 2;
                    col -= 2;
                } while (row < n && col >= 0);
                row += 3;
                col += 1;
            } while (row < n || col < n);

            if (at(n - 1, n - 1) == empty) {
                at(n - 1, n - 1) = PlacementEntry::fixedDark;
                at(n - 2, n - 2) = PlacementEntry::fixedDark;
                at(n - 1, n - 2) = PlacementEntry::fixedLight;
                at(n - 2, n - 1) = PlacementEntry::fixedLight;
            }
        }
    };
};

}  // namespace dmx
