#include "compaction/DataMatrixCompactor.h"

#include <cstddef>

#include "compaction/DataMatrixPadder.h"
#include "symbol/DataMatrixSymbolTable.h"

namespace dmx {

int32_t DataMatrixBaseCompactor::selectSymbolIndex(int32_t count) const {
    for (int32_t index = 0; index < DataMatrixSymbolTable::squareCount; ++index) {
        if (count <= DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(index)]) {
            return index;
        }
    }
    return -1;
}

void DataMatrixBaseCompactor::restart() {
    codewords.clear();
    successful = false;
}

void DataMatrixBaseCompactor::reserveFor(size_t count) {
    const int32_t index = count > largestSquareCapacity ? DataMatrixSymbolTable::largestSquare
                                                        : selectSymbolIndex(static_cast<int32_t>(count));
    codewords.reserve(static_cast<size_t>(DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(index)]));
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
