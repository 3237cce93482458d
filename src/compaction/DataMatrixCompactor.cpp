#include "compaction/DataMatrixCompactor.h"

#include <algorithm>
#include <span>

#include "compaction/DataMatrixPadder.h"

namespace dmx {

void DataMatrixBaseCompactor::compact(ByteView message) {
    measure(message, MessageTally::of(message));
    if (successful) {
        write(message, streamData());
    }
}

uint8_t* DataMatrixBaseCompactor::streamData() {
    if (!stream) {
        stream = std::make_unique_for_overwrite<uint8_t[]>(streamRoom);
    }
    return stream.get();
}

void DataMatrixBaseCompactor::getCodewords(ByteVector& out) const {
    if (!successful) {
        out.clear();
        return;
    }
    out.assign(stream.get(), stream.get() + capacityOf(symbolIndex));
}

int32_t DataMatrixBaseCompactor::selectSymbolIndex(int32_t count) const {
    return squaresOnly ? SymbolSizeChoice::smallestSquareFor(count) : frame.sizes.select(count);
}

void DataMatrixBaseCompactor::useFrame(const CompactionFrame& requestFrame) {
    frame = requestFrame;
    squaresOnly = frame.sizes.isSquaresOnly();
}

uint8_t* DataMatrixBaseCompactor::writePrefix(uint8_t* out) const {
    return std::copy(frame.prefix.begin(), frame.prefix.end(), out);
}

void DataMatrixBaseCompactor::padAfter(uint8_t* out, const uint8_t* end) const {
    DataMatrixPadder().pad(std::span<uint8_t>(out, capacityOf(symbolIndex)), static_cast<size_t>(end - out));
}

void DataMatrixBaseCompactor::settle(size_t count) {
    // Tested before the narrowing to int32: a count from a multi-gigabyte message must not wrap.
    settleOn(count > largestSquareCapacity ? -1 : selectSymbolIndex(static_cast<int32_t>(count)));
}

void DataMatrixBaseCompactor::settleStream(uint8_t* begin, const uint8_t* end) {
    settle(static_cast<size_t>(end - begin));
    if (successful) {
        padAfter(begin, end);
    }
}

void DataMatrixBaseCompactor::settleOn(int32_t index) {
    symbolIndex = index;
    successful = index >= 0;
}

}  // namespace dmx
