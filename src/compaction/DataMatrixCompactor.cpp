#include "compaction/DataMatrixCompactor.h"

#include <cstddef>

#include "compaction/DataMatrixPadder.h"
#include "core/DataMatrixSymbolTable.h"

namespace dmx {

int32_t DataMatrixBaseCompactor::selectSymbolIndex(int32_t count) const {
    if (!squaresOnly) {
        return frame.sizes.select(count);
    }
    // The squares alone, the choice of every request without symbol options, keep this loop: the
    // table lists them in ascending capacity, and it is the cheaper search.
    for (int32_t index = 0; index < DataMatrixSymbolTable::squareCount; ++index) {
        if (count <= DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(index)]) {
            return index;
        }
    }
    return -1;
}

void DataMatrixBaseCompactor::useFrame(const CompactionFrame& requestFrame) {
    frame = requestFrame;
    squaresOnly = frame.sizes.isSquaresOnly();
}

void DataMatrixBaseCompactor::restart() {
    codewords.clear();
    if (!frame.prefix.empty()) {
        writePrefix();
    }
    successful = false;
}

void DataMatrixBaseCompactor::writePrefix() {
    codewords.insert(codewords.end(), frame.prefix.begin(), frame.prefix.end());
}

void DataMatrixBaseCompactor::reserveFor(size_t count) {
    const size_t total = count + prefixLength();
    // Tested before the narrowing to int32, as in finishWithPadding.
    const int32_t index = total > largestSquareCapacity ? -1 : selectSymbolIndex(static_cast<int32_t>(total));
    codewords.reserve(
        index < 0 ? static_cast<size_t>(frame.sizes.largestCapacity())
                  : static_cast<size_t>(DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(index)]));
}

void DataMatrixBaseCompactor::finishWithPadding() {
    // Checked before the narrowing to int32: a stream from a multi-gigabyte message must not wrap.
    if (codewords.size() > largestSquareCapacity) {
        symbolIndex = -1;
        return;
    }
    symbolIndex = selectSymbolIndex(static_cast<int32_t>(codewords.size()));
    if (symbolIndex < 0) {
        return;
    }
    DataMatrixPadder().pad(codewords, symbolIndex);
    successful = true;
}

}  // namespace dmx
