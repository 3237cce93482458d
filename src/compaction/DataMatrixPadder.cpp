#include "compaction/DataMatrixPadder.h"

#include <cstddef>

#include "core/DataMatrixSymbolTable.h"

namespace dmx {

namespace {
constexpr uint8_t padCodeword = 129;
}

void DataMatrixPadder::pad(ByteVector& codewords, int32_t symbolIndex) const {
    const size_t capacity =
        static_cast<size_t>(DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(symbolIndex)]);
    if (codewords.size() >= capacity) {
        return;
    }
    codewords.reserve(capacity);
    codewords.push_back(padCodeword);
    while (codewords.size() < capacity) {
        const auto position = static_cast<int32_t>(codewords.size()) + 1;
        codewords.push_back(static_cast<uint8_t>(randomize253(padCodeword, position)));
    }
}

int32_t DataMatrixPadder::randomize253(int32_t value, int32_t position) {
    // 64-bit product: the position is any int32 a caller passes.
    const auto pseudoRandom = static_cast<int32_t>((int64_t{149} * position) % 253) + 1;
    const int32_t randomized = (value & 0xFF) + pseudoRandom;
    return randomized > 254 ? randomized - 254 : randomized;
}

}  // namespace dmx
