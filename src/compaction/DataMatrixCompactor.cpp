#include "compaction/DataMatrixCompactor.h"

#include <cstddef>

#include "compaction/DataMatrixPadder.h"
#include "symbol/DataMatrixSymbolTable.h"

namespace dmx {

int32_t DataMatrixBaseCompactor::selectSymbolIndex(int32_t count) const {
    return frame.sizes.select(count);
}

void DataMatrixBaseCompactor::restart() {
    codewords.assign(frame.prefix.begin(), frame.prefix.end());
    successful = false;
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
