/*
 * Compacts a message by running the shared triplet compaction with the C40 encodation.
 */
#include "compaction/DataMatrixC40Compactor.h"

namespace dmx {

void DataMatrixC40Compactor::compact(ByteView message) {
    compactIn(message, DataMatrixTripletEncodation::c40);
}

}  // namespace dmx
