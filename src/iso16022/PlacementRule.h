#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "iso16022/PlacementEntry.h"

namespace dmx {

// The ECC 200 symbol character placement of ISO/IEC 16022 for a symbol of rows x cols modules
// (the squares, the rectangles and the DMRE sizes of ISO/IEC 21471 alike): data regions with their
// finder and alignment patterns, the diagonal sweep of the codewords through the nrow x ncol
// mapping matrix with its four corner shapes, and the fixed corner fill. The one statement of the
// rule: the encoder's placement tables and every reader's table are derived from it.
class PlacementRule {
  public:
    // Data regions along a symbol side of that many modules. Rows and columns follow the same
    // steps in every size of both standards (a rectangle's rows are at most 26: one region down).
    static constexpr int32_t regionsAlong(int32_t modules) {
        return modules <= 26 ? 1 : modules <= 52 ? 2 : modules <= 104 ? 4 : 6;
    }
    // Extent of the mapping matrix along a symbol side: the region interiors together.
    static constexpr int32_t mappingExtent(int32_t modules) { return modules - 2 * regionsAlong(modules); }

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
        // Symbol position of a mapping matrix position; the inverse of mapped.
        constexpr int32_t symbol(int32_t mappedPosition) const {
            return mappedPosition / interior * framed + mappedPosition % interior + 1;
        }
    };

    enum class Frame { dark, light, interior };

    // The finder and alignment patterns at symbol position (r, c): the solid L on the left and
    // bottom of each region, the clock tracks on its top and right (the solid edges win where they
    // cross); interior for a module of the mapping matrix.
    static constexpr Frame frameAt(const Axis& down, const Axis& across, int32_t r, int32_t c) {
        return frameAtLocal(down, across, down.local(r), across.local(c));
    }

    // The same at position (lr, lc) within a framed region.
    static constexpr Frame frameAtLocal(const Axis& down, const Axis& across, int32_t lr, int32_t lc) {
        if (lr == down.framed - 1 || lc == 0) {
            return Frame::dark;
        }
        if (lr == 0) {
            return lc % 2 == 0 ? Frame::dark : Frame::light;
        }
        if (lc == across.framed - 1) {
            return lr % 2 == 1 ? Frame::dark : Frame::light;
        }
        return Frame::interior;
    }

    // A position in the mapping matrix.
    struct Position {
        int32_t row;
        int32_t col;
    };
    // The positions of bit numbers 1 (the most significant) to 8 of one codeword.
    using Shape = std::array<Position, 8>;

    // Sweeps the codewords through the mapping matrix of a rows x cols symbol. Calls
    // out.codeword(index, shape) for each codeword in order, its positions wrapped into the
    // matrix, and out.fixed(position, dark) for each module of the corner fill.
    template <typename Out>
    static void sweep(int32_t rows, int32_t cols, Out& out) {
        Sweep<Out>(out, mappingExtent(rows), mappingExtent(cols)).run();
    }

    // The table of a rows x cols symbol (rows x cols entries, rows from the top), for readers and
    // checks.
    static std::vector<PlacementEntry> tableFor(int32_t rows, int32_t cols) {
        const Axis down(rows);
        const Axis across(cols);
        MappingTable mapping{std::vector<PlacementEntry>(static_cast<size_t>(down.extent) *
                                                         static_cast<size_t>(across.extent)),
                             across.extent};
        sweep(rows, cols, mapping);
        std::vector<PlacementEntry> table;
        table.reserve(static_cast<size_t>(rows) * static_cast<size_t>(cols));
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < cols; ++c) {
                switch (frameAt(down, across, r, c)) {
                    case Frame::dark:
                        table.push_back(dark);
                        break;
                    case Frame::light:
                        table.push_back(light);
                        break;
                    case Frame::interior:
                        table.push_back(mapping.at({down.mapped(r), across.mapped(c)}));
                        break;
                }
            }
        }
        return table;
    }

  private:
    static constexpr PlacementEntry dark{PlacementEntry::fixedDark, 0};
    static constexpr PlacementEntry light{PlacementEntry::fixedLight, 0};
    // The largest mapping matrix, of 144 x 144.
    static constexpr size_t maxMappingModules = 132 * 132;

    static constexpr size_t index(int32_t i) { return static_cast<size_t>(i); }

    // The entry of every mapping matrix module, as the sweep places them.
    struct MappingTable {
        std::vector<PlacementEntry> entries;
        int32_t ncol;

        PlacementEntry& at(Position position) { return entries[index(position.row * ncol + position.col)]; }
        void codeword(int32_t codewordIndex, const Shape& shape) {
            for (size_t bit = 0; bit < shape.size(); ++bit) {
                at(shape[bit]) = {codewordIndex, 7 - static_cast<int32_t>(bit)};
            }
        }
        void fixed(Position position, bool isDark) { at(position) = isDark ? dark : light; }
    };

    // The sweep over the nrow x ncol mapping matrix.
    template <typename Out>
    struct Sweep {
        Out& out;
        int32_t nrow;
        int32_t ncol;
        int32_t codeword = 0;
        // One bit per mapping matrix module; only the words the matrix needs are cleared (and
        // touched), which keeps the sweep of a small symbol cheap.
        std::array<uint64_t, (maxMappingModules + 63) / 64> occupied;

        Sweep(Out& out, int32_t nrow, int32_t ncol) : out(out), nrow(nrow), ncol(ncol) {
            std::fill_n(occupied.begin(), (index(nrow * ncol) + 63) / 64, 0);
        }

        bool isOccupied(int32_t row, int32_t col) const {
            const size_t at = index(row * ncol + col);
            return ((occupied[at / 64] >> (at % 64)) & 1) != 0;
        }

        // A position of the current codeword, wrapped into the mapping matrix.
        Position wrap(int32_t row, int32_t col) {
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
            const size_t at = index(row * ncol + col);
            occupied[at / 64] |= uint64_t{1} << (at % 64);
            return {row, col};
        }

        // The current codeword's bits 1 to 8 at the shape's positions, in order.
        void placeCodeword(const Shape& shape) {
            Shape wrapped;
            for (size_t bit = 0; bit < shape.size(); ++bit) {
                wrapped[bit] = wrap(shape[bit].row, shape[bit].col);
            }
            out.codeword(codeword, wrapped);
            ++codeword;
        }

        void nominal(int32_t row, int32_t col) {
            placeCodeword({{{row - 2, col - 2},
                            {row - 2, col - 1},
                            {row - 1, col - 2},
                            {row - 1, col - 1},
                            {row - 1, col},
                            {row, col - 2},
                            {row, col - 1},
                            {row, col}}});
        }

        void cornerShape1() {
            placeCodeword({{{nrow - 1, 0},
                            {nrow - 1, 1},
                            {nrow - 1, 2},
                            {0, ncol - 2},
                            {0, ncol - 1},
                            {1, ncol - 1},
                            {2, ncol - 1},
                            {3, ncol - 1}}});
        }

        void cornerShape2() {
            placeCodeword({{{nrow - 3, 0},
                            {nrow - 2, 0},
                            {nrow - 1, 0},
                            {0, ncol - 4},
                            {0, ncol - 3},
                            {0, ncol - 2},
                            {0, ncol - 1},
                            {1, ncol - 1}}});
        }

        void cornerShape3() {
            placeCodeword({{{nrow - 3, 0},
                            {nrow - 2, 0},
                            {nrow - 1, 0},
                            {0, ncol - 2},
                            {0, ncol - 1},
                            {1, ncol - 1},
                            {2, ncol - 1},
                            {3, ncol - 1}}});
        }

        void cornerShape4() {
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
        void corners(int32_t row, int32_t col) {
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

        void run() {
            int32_t row = 4;
            int32_t col = 0;
            do {
                corners(row, col);
                do {
                    if (row < nrow && col >= 0 && !isOccupied(row, col)) {
                        nominal(row, col);
                    }
                    row -= 2;
                    col += 2;
                } while (row >= 0 && col < ncol);
                row += 1;
                col += 3;
                do {
                    if (row >= 0 && col < ncol && !isOccupied(row, col)) {
                        nominal(row, col);
                    }
                    row += 2;
                    col -= 2;
                } while (row < nrow && col >= 0);
                row += 3;
                col += 1;
            } while (row < nrow || col < ncol);

            if (!isOccupied(nrow - 1, ncol - 1)) {
                out.fixed({nrow - 1, ncol - 1}, true);
                out.fixed({nrow - 2, ncol - 2}, true);
                out.fixed({nrow - 1, ncol - 2}, false);
                out.fixed({nrow - 2, ncol - 1}, false);
            }
        }
    };
};

}  // namespace dmx
