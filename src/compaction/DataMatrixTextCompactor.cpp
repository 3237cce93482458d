/*
 * Compacts a message with the Text table: small letters take one value, capitals two.
 */
#include "compaction/DataMatrixTextCompactor.h"

namespace dmx {

void DataMatrixTextCompactor::compact(ByteView message) {
    compactIn(message, DataMatrixTripletEncodation::text);
}

}  // namespace dmx
