#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "symbol/PlacementEntry.h"

namespace dmx {

// The ECC 200 symbol character placement of ISO/IEC 16022 for a symbol of rows x cols modules
// (the squares, the rectangles and the DMRE sizes of ISO/IEC 21471 alike): data regions with their
// finder and alignment patterns, the diagonal sweep of the codewords through the nrow x ncol
// mapping matrix with its four corner shapes, and the fixed corner fill. constexpr, so the tables
// are built by the compiler; the tests run the same rule at run time.
class PlacementRule {
  public:
    // Data regions along a symbol side of that many modules. Rows and columns follow the same
    // steps in every size of both standards (a rectangle's rows are at most 26: one region down).
    static constexpr int32_t regionsAlong(int32_t modules) {
        return modules <= 26 ? 1 : modules <= 52 ? 2 : modules <= 104 ? 4 : 6;
    }
    // Extent of the mapping matrix along a symbol side: the region interiors together.
    static constexpr int32_t mappingExtent(int32_t modules) { return modules - 2 * regionsAlong(modules); }

    // Sweeps the codewords through the mapping matrix of a rows x cols symbol:
    // mappingExtent(rows) x mappingExtent(cols) entries, rows from the top, each 8 x codeword +
    // shift, or a fixed corner module.
    static constexpr void sweep(int32_t rows, int32_t cols, std::span<int32_t> mapping) {
        for (int32_t& module : mapping) {
            module = empty;
        }
        Sweep{mapping, mappingExtent(rows), mappingExtent(cols)}.run();
    }

    // Fills table (rows x cols entries, rows from the top) from the swept mapping matrix, adding the
    // finder and alignment patterns around the data regions.
    static constexpr void frame(int32_t rows, int32_t cols, std::span<const int32_t> mapping,
                                std::span<PlacementEntry> table) {
        const Axis down(rows);
        const Axis across(cols);
        for (int32_t r = 0; r < rows; ++r) {
            const int32_t lr = down.local(r);
            for (int32_t c = 0; c < cols; ++c) {
                const int32_t lc = across.local(c);
                PlacementEntry& entry = table[index(r * cols + c)];
                if (lr == down.framed - 1 || lc == 0) {
                    entry = dark;
                } else if (lr == 0) {
                    entry = lc % 2 == 0 ? dark : light;
                } else if (lc == across.framed - 1) {
                    entry = lr % 2 == 1 ? dark : light;
                } else {
                    entry = toEntry(mapping[index(down.mapped(r) * across.extent + across.mapped(c))]);
                }
            }
        }
    }

    // The table of a rows x cols symbol, for checks.
    static std::vector<PlacementEntry> tableFor(int32_t rows, int32_t cols) {
        std::vector<int32_t> mapping(static_cast<size_t>(mappingExtent(rows)) *
                                     static_cast<size_t>(mappingExtent(cols)));
        std::vector<PlacementEntry> table(static_cast<size_t>(rows) * static_cast<size_t>(cols));
        sweep(rows, cols, mapping);
        frame(rows, cols, mapping, table);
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
        return {module / 8, module % 8};
    }

    // The regions along one symbol side: each interior framed by one module on either side.
    struct Axis {
        int32_t extent;    // of the mapping matrix
        int32_t interior;  // of one region
        int32_t framed;    // of one region with its frame

        explicit constexpr Axis(int32_t modules)
            : extent(mappingExtent(modules)),
              interior(extent / regionsAlong(modules)),
              framed(interior + 2) {}

        // Position within its framed region.
        constexpr int32_t local(int32_t module) const { return module % framed; }
        // Mapping matrix position of a module inside a region interior.
        constexpr int32_t mapped(int32_t module) const {
            return module / framed * interior + local(module) - 1;
        }
    };

    // The sweep over the nrow x ncol mapping matrix.
    struct Sweep {
        std::span<int32_t> mapping;
        int32_t nrow;
        int32_t ncol;
        int32_t codeword = 0;

        constexpr int32_t& at(int32_t row, int32_t col) { return mapping[index(row * ncol + col)]; }

        // Bit number 1 (most significant) to 8 of the current codeword, at a wrapped position.
        constexpr void place(int32_t row, int32_t col, int32_t bitNumber) {
            if (row < 0) {
                row += nrow;
                col += 4 - ((nrow + 4) % 8);
            }
            if (col < 0) {
                col += ncol;
                row += 4 - ((ncol + 4) % 8);
            }
            // Intended, beyond the wrapping of ISO/IEC 16022: in the DMRE sizes 26 x 40 and
            // 26 x 48 the column wrap of a nominal shape at the left edge lands below the mapping
            // matrix, and the position continues from its top. No other size reaches this.
            if (row >= nrow) {
                row -= nrow;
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
            placeCodeword({{{nrow - 1, 0},
                            {nrow - 1, 1},
                            {nrow - 1, 2},
                            {0, ncol - 2},
                            {0, ncol - 1},
                            {1, ncol - 1},
                            {2, ncol - 1},
                            {3, ncol - 1}}});
        }

        constexpr void cornerShape2() {
            placeCodeword({{{nrow - 3, 0},
                            {nrow - 2, 0},
                            {nrow - 1, 0},
                            {0, ncol - 4},
                            {0, ncol - 3},
                            {0, ncol - 2},
                            {0, ncol - 1},
                            {1, ncol - 1}}});
        }

        constexpr void cornerShape3() {
            placeCodeword({{{nrow - 3, 0},
                            {nrow - 2, 0},
                            {nrow - 1, 0},
                            {0, ncol - 2},
                            {0, ncol - 1},
                            {1, ncol - 1},
                            {2, ncol - 1},
                            {3, ncol - 1}}});
        }

        constexpr void cornerShape4() {
            placeCodeword({{{nrow - 1, 0},
                            {nrow - 1, ncol - 1},
                            {0, ncol - 3},
                            {0, ncol - 2},
                            {0, ncol - 1},
                            {1, ncol - 3},
                            {1, ncol - 2},
                            {1, ncol - 1}}});
        }

        // The corner shapes, in the order the standard tests them at each turn of the sweep.
        constexpr void corners(int32_t row, int32_t col) {
            if (row == nrow && col == 0) {
                cornerShape1();
            }
            if (row == nrow - 2 && col == 0 && ncol % 4 != 0) {
                cornerShape2();
            }
            if (row == nrow - 2 && col == 0 && ncol % 8 == 4) {
                cornerShape3();
            }
            if (row == nrow + 4 && col == 2 && ncol % 8 == 0) {
                cornerShape4();
            }
        }

        constexpr void run() {
            int32_t row = 4;
            int32_t col = 0;
            do {
                corners(row, col);
                do {
                    if (row < nrow && col >= 0 && at(row, col) == empty) {
                        nominal(row, col);
                    }
                    row -= 2;
                    col += 2;
                } while (row >= 0 && col < ncol);
                row += 1;
                col += 3;
                do {
                    if (row >= 0 && col < ncol && at(row, col) == empty) {
                        nominal(row, col);
                    }
                    row += 2;
                    col -= 2;
                } while (row < nrow && col >= 0);
                row += 3;
                col += 1;
            } while (row < nrow || col < ncol);

            if (at(nrow - 1, ncol - 1) == empty) {
                at(nrow - 1, ncol - 1) = PlacementEntry::fixedDark;
                at(nrow - 2, ncol - 2) = PlacementEntry::fixedDark;
                at(nrow - 1, ncol - 2) = PlacementEntry::fixedLight;
                at(nrow - 2, ncol - 1) = PlacementEntry::fixedLight;
            }
        }
    };
};

}  // namespace dmx
