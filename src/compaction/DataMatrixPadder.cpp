#include "compaction/DataMatrixPadder.h"

#include "iso16022/Codewords.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace dmx {

namespace {

// Every pad after the first: 129 randomised at the 1-based position of 0-based index.
uint8_t padAfterFirst(size_t index) {
    return static_cast<uint8_t>(
        DataMatrixPadder::randomize253(codeword::pad, static_cast<int32_t>(index) + 1));
}

}  // namespace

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
    if (used >= symbolData.size()) {
        return;
    }
    symbolData[used] = codeword::pad;
    for (size_t k = used + 1; k < symbolData.size(); ++k) {
        symbolData[k] = padAfterFirst(k);
    }
}

int32_t DataMatrixPadder::randomize253(int32_t value, int32_t position) {
    // 64-bit product: the position is any int32 a caller passes.
    const auto pseudoRandom = static_cast<int32_t>((int64_t{149} * position) % 253) + 1;
    const int32_t randomized = (value & 0xFF) + pseudoRandom;
    return randomized > 254 ? randomized - 254 : randomized;
}

}  // namespace dmx
