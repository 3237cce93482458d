#include "compaction/DataMatrixTextCompactor.h"

namespace dmx {

void DataMatrixTextCompactor::compact(const ByteVector& message) {
    compactIn(message, DataMatrixTripletEncodation::text);
}

}  // namespace dmx
