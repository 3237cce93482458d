/*
 * Compacts a message with the X12 table, where every carried byte takes one value.
 */
#include "compaction/DataMatrixX12Compactor.h"

namespace dmx {

void DataMatrixX12Compactor::compact(ByteView message) {
    compactIn(message, DataMatrixTripletEncodation::x12);
}

}  // namespace dmx
