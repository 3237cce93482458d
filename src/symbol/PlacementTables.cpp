#include "symbol/PlacementTables.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

#include "core/OnceFlag.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "iso16022/PlacementRule.h"
#include "symbol/FirstUseArena.h"

namespace dmx {

namespace {

using Table = DataMatrixSymbolTable;
using Codeword = SymbolPlacement::Codeword;

constexpr size_t sizeCount = Table::symbolCount;

constexpr size_t moduleCountOf(size_t index) {
    return static_cast<size_t>(Table::rows[index]) * static_cast<size_t>(Table::cols[index]);
}
constexpr size_t codewordCountOf(size_t index) {
    return static_cast<size_t>(Table::totalCodewords[index]);
}
// Fixed modules, the corner fill included. Each piece of them begins at a different one.
constexpr size_t fixedCountOf(size_t index) {
    return moduleCountOf(index) - 8 * codewordCountOf(index);
}

constexpr size_t maxModules = moduleCountOf(Table::largestSquare);
static_assert(maxModules <= size_t{std::numeric_limits<uint16_t>::max()} + 1,
              "every module offset has 16 bits");

// The storage of one size: its fixed modules, its codewords (the regular ones from the start on,
// the irregular ones from the end back) and the pieces of its fixed modules (the eights from the
// start on, the pairs from the end back).
constexpr size_t capacity = [] {
    size_t total = 0;
    for (size_t i = 0; i < sizeCount; ++i) {
        total += firstUseRounded(moduleCountOf(i)) + firstUseRounded(codewordCountOf(i) * sizeof(Codeword)) +
                 firstUseRounded(fixedCountOf(i) * sizeof(uint16_t));
    }
    return total;
}();

// The filled sizes, and their storage beside the flags, so that a process's first symbols touch
// few pages.
struct Placements {
    std::array<OnceFlag, sizeCount> filled;
    std::array<SymbolPlacement, sizeCount> placements;
    FirstUseArena<capacity> arena;
};
Placements placementStore;

// Marks a codeword module in the fixed modules while a size is filled; no fixed module has it.
constexpr uint8_t codewordMark = 2;

// The symbol position of each mapping matrix position along one side, looked up instead of
// divided for every module.
class SymbolPositions {
  public:
    explicit SymbolPositions(const PlacementRule::Axis& axis) {
        for (int32_t mapped = 0; mapped < axis.extent; ++mapped) {
            positions[static_cast<size_t>(mapped)] = static_cast<uint8_t>(axis.symbol(mapped));
        }
    }

    int32_t operator[](int32_t mapped) const { return positions[static_cast<size_t>(mapped)]; }

  private:
    // The largest symbol's side, 144, fits a byte.
    std::array<uint8_t, 132> positions;
};

// Receives the sweep of one size: the codewords with their module offsets, each module marked in
// the fixed modules, and the corner fill.
class PlacementWriter {
  public:
    PlacementWriter(size_t sizeIndex, uint8_t* fixedModules, Codeword* codewords)
        : cols(Table::cols[sizeIndex]),
          symbolRows(PlacementRule::Axis(Table::rows[sizeIndex])),
          symbolCols(PlacementRule::Axis(cols)),
          fixedModules(fixedModules),
          codewords(codewords),
          total(codewordCountOf(sizeIndex)),
          back(total) {}

    void codeword(int32_t index, const PlacementRule::Shape& shape) {
        Codeword placed{static_cast<uint16_t>(index), {}};
        for (size_t bit = 0; bit < shape.size(); ++bit) {
            placed.modules[bit] = offsetOf(shape[bit]);
            fixedModules[placed.modules[bit]] = codewordMark;
        }
        if (isRegular(placed)) {
            codewords[front++] = placed;
        } else {
            codewords[--back] = placed;
        }
    }

    void fixed(PlacementRule::Position position, bool dark) {
        fixedModules[offsetOf(position)] = dark ? 1 : 0;
    }

    std::span<Codeword> regular() const { return {codewords, front}; }
    std::span<Codeword> irregular() const { return {codewords + back, total - back}; }

  private:
    int32_t cols;
    SymbolPositions symbolRows;
    SymbolPositions symbolCols;
    uint8_t* fixedModules;
    Codeword* codewords;
    size_t total;
    size_t front = 0;
    size_t back;

    uint16_t offsetOf(PlacementRule::Position position) const {
        return static_cast<uint16_t>(symbolRows[position.row] * cols + symbolCols[position.col]);
    }

    bool isRegular(const Codeword& placed) const {
        const size_t c = static_cast<size_t>(cols);
        const std::array<size_t, 8> shape = {0, 1, c, c + 1, c + 2, 2 * c, 2 * c + 1, 2 * c + 2};
        for (size_t k = 0; k < shape.size(); ++k) {
            if (placed.modules[k] != placed.modules[0] + shape[k]) {
                return false;
            }
        }
        return true;
    }
};

// Covers each run of fixed modules, in the matrix's order, with pieces of eight where it is that
// long and with pairs otherwise, overlapping at its end, and clears the codeword marks.
void cutIntoPieces(uint8_t* fixedModules, size_t moduleCount, uint16_t* eights, size_t& eightCount,
                   uint16_t* pairsEnd, size_t& pairCount) {
    size_t at = 0;
    while (at < moduleCount) {
        if (fixedModules[at] == codewordMark) {
            fixedModules[at++] = 0;
            continue;
        }
        size_t end = at;
        while (end < moduleCount && fixedModules[end] != codewordMark) {
            ++end;
        }
        const size_t piece = end - at >= 8 ? 8 : 2;
        for (size_t start = at;; start += piece) {
            const size_t clamped = std::min(start, end - piece);
            if (piece == 8) {
                eights[eightCount++] = static_cast<uint16_t>(clamped);
            } else {
                *(pairsEnd - ++pairCount) = static_cast<uint16_t>(clamped);
            }
            if (clamped + piece >= end) {
                break;
            }
        }
        at = end;
    }
}

// The frame of every region; the interior stays 0 for the sweep. The frame depends on a row only
// through its place in its region: the top and the bottom row, and an odd or even row between
// them. So only the first region's top three rows and its bottom row are worked out module by
// module; each other row repeats the row two above it or the one a region above it.
void writeFrame(size_t sizeIndex, uint8_t* fixedModules) {
    const int32_t rows = Table::rows[sizeIndex];
    const int32_t cols = Table::cols[sizeIndex];
    const auto width = static_cast<size_t>(cols);
    const PlacementRule::Axis down(rows);
    const PlacementRule::Axis across(cols);
    for (int32_t r = 0; r < rows; ++r) {
        uint8_t* row = fixedModules + static_cast<size_t>(r) * width;
        const int32_t lr = down.local(r);
        if (r >= down.framed) {
            std::memcpy(row, row - static_cast<size_t>(down.framed) * width, width);
            continue;
        }
        if (lr >= 3 && lr < down.framed - 1) {
            std::memcpy(row, row - 2 * width, width);
            continue;
        }
        for (int32_t c = 0, lc = 0; c < cols; ++c, lc = lc + 1 == across.framed ? 0 : lc + 1) {
            row[c] = PlacementRule::frameAtLocal(down, across, lr, lc) == PlacementRule::Frame::dark ? 1 : 0;
        }
    }
}

void fill(size_t sizeIndex) {
    uint8_t* fixedModules = placementStore.arena.take<uint8_t>(moduleCountOf(sizeIndex));
    auto* codewords = placementStore.arena.take<Codeword>(codewordCountOf(sizeIndex));
    uint16_t* pieces = placementStore.arena.take<uint16_t>(fixedCountOf(sizeIndex));
    writeFrame(sizeIndex, fixedModules);
    PlacementWriter writer(sizeIndex, fixedModules, codewords);
    PlacementRule::sweep(Table::rows[sizeIndex], Table::cols[sizeIndex], writer);
    const std::span<Codeword> regular = writer.regular();
    // By the column of the left edge (or the right: the shape is three wide). A stable sort is
    // not needed: two regular codewords with the same columns share no row where one could write
    // ahead into the other.
    const auto width = static_cast<uint16_t>(Table::cols[sizeIndex]);
    std::sort(regular.begin(), regular.end(), [width](const Codeword& a, const Codeword& b) {
        return a.modules[0] % width < b.modules[0] % width;
    });

    uint16_t* piecesEnd = pieces + fixedCountOf(sizeIndex);
    size_t eightCount = 0;
    size_t pairCount = 0;
    cutIntoPieces(fixedModules, moduleCountOf(sizeIndex), pieces, eightCount, piecesEnd, pairCount);

    placementStore.placements[sizeIndex] = {{fixedModules, moduleCountOf(sizeIndex)},
                                            regular,
                                            writer.irregular(),
                                            {pieces, eightCount},
                                            {piecesEnd - pairCount, pairCount}};
}

}  // namespace

const SymbolPlacement& PlacementTables::placementOf(int32_t symbolIndex) {
    const auto sizeIndex = static_cast<size_t>(symbolIndex);
    placementStore.filled[sizeIndex].callOnce([sizeIndex] { fill(sizeIndex); });
    return placementStore.placements[sizeIndex];
}

}  // namespace dmx
