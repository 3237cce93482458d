#include "symbol/CompatInterleaving.h"

#include <algorithm>
#include <cstddef>

#include "iso16022/DataMatrixSymbolTable.h"

namespace dmx {

namespace {

using Table = DataMatrixSymbolTable;

constexpr auto largest = static_cast<size_t>(Table::largestSquare);
constexpr auto blockCount = static_cast<size_t>(Table::blocks[largest]);
// Blocks 9 and 10 move to the front of each group.
constexpr size_t movedBlocks = 2;
static_assert(blockCount == 10);

}  // namespace

void rotateErrorCorrectionBlocks144(ByteVector& codewords, int32_t symbolIndex) {
    if (symbolIndex != Table::largestSquare) {
        return;
    }
    const auto dataCount = static_cast<size_t>(Table::dataCodewords[largest]);
    const auto ecCount = static_cast<size_t>(Table::ecCodewords[largest]);
    for (size_t group = dataCount; group < dataCount + ecCount; group += blockCount) {
        const auto first = codewords.begin() + static_cast<std::ptrdiff_t>(group);
        std::rotate(first, first + static_cast<std::ptrdiff_t>(blockCount - movedBlocks),
                    first + static_cast<std::ptrdiff_t>(blockCount));
    }
}

}  // namespace dmx
