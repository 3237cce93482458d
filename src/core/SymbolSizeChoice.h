#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "iso16022/DataMatrixSymbolTable.h"

namespace dmx {

// Which symbol sizes a request may use: the shapes of "symbolShape" or one fixed size.
enum class SymbolShape : uint8_t {
    Square,     // the 24 squares: the choice of every request that names no shape
    Rectangle,  // the 6 rectangles of ISO/IEC 16022
    Any,        // squares and ISO rectangles
    Dmre,       // squares, ISO rectangles and the 18 DMRE sizes of ISO/IEC 21471
};

// The allowed symbol sizes in their order of preference: the smallest area first, and on an equal
// area the square first, then the lower table index. The first allowed size whose data capacity
// holds a stream is the symbol for it.
class SymbolSizeChoice {
  public:
    SymbolSizeChoice() = default;
    static SymbolSizeChoice ofShape(SymbolShape shape);
    // Exactly one size; the index must be 0 to 47.
    static SymbolSizeChoice fixed(int32_t symbolIndex);

    // The same sizes less those that hold fewer than fewestData or more than mostData data
    // codewords.
    SymbolSizeChoice bounded(int32_t fewestData, int32_t mostData) const;

    // The symbol indices of the shape or the fixed size, most preferred first; of them, a bounded
    // choice allows only those it admits.
    std::span<const int32_t> candidates() const { return allowed; }
    bool admits(int32_t symbolIndex) const {
        const int32_t capacity = DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(symbolIndex)];
        return capacity >= fewestData && capacity <= mostData;
    }
    bool allows(int32_t symbolIndex) const;
    // The first candidate whose data capacity is at least count codewords; -1 when none is.
    int32_t select(int64_t count) const;
    // select of the 24 squares, unbounded: the choice of every request without symbol options.
    // The table lists them in ascending capacity; a plain scan, inlined, since its branches are
    // predicted and a halving search's chain of loads delayed what follows it (measured).
    static int32_t smallestSquareFor(int64_t count) {
        for (int32_t index = 0; index < DataMatrixSymbolTable::squareCount; ++index) {
            if (count <= DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(index)]) {
                return index;
            }
        }
        return -1;
    }
    // The largest data capacity among the candidates: no longer stream fits any of them.
    int32_t largestCapacity() const;
    // The most codewords, data and error correction, of any candidate: a buffer this long holds
    // the whole stream of whichever is chosen.
    int32_t largestTotalCodewords() const;
    // The 24 squares, unbounded: the choice of every request without symbol options.
    bool isSquaresOnly() const;

  private:
    explicit SymbolSizeChoice(std::span<const int32_t> sizes) : allowed(sizes) {}

    std::span<const int32_t> allowed = squareOrder();
    int32_t fewestData = 0;
    int32_t mostData = std::numeric_limits<int32_t>::max();
    static std::span<const int32_t> squareOrder();
};

}  // namespace dmx
