#include "compaction/DataMatrixPadder.h"

#include "core/DataMatrixSymbolTable.h"

namespace dmx {

namespace {
constexpr uint8_t padCodeword = 129;
}

void DataMatrixPadder::pad(ByteVector& codewords, int32_t symbolIndex) const {
    const size_t capacity =
        static_cast<size_t>(DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(symbolIndex)]);
    const size_t used = codewords.size();
    if (used >= capacity) {
        return;
    }
    codewords.resize(capacity);
    pad(std::span<uint8_t>(codewords), used);
}

void DataMatrixPadder::pad(std::span<uint8_t> symbolData, size_t used) const {
    const size_t capacity = symbolData.size();
    if (used >= capacity) {
        return;
    }
    symbolData[used] = padCodeword;
    for (size_t k = used + 1; k < capacity; ++k) {
        symbolData[k] = static_cast<uint8_t>(randomize253(padCodeword, static_cast<int32_t>(k) + 1));
    }
}

int32_t DataMatrixPadder::randomize253(int32_t value, int32_t position) {
    // 64-bit product: the position is any int32 a caller passes.
    const auto pseudoRandom = static_cast<int32_t>((int64_t{149} * position) % 253) + 1;
    const int32_t randomized = (value & 0xFF) + pseudoRandom;
    return randomized > 254 ? randomized - 254 : randomized;
}

}  // namespace dmx
