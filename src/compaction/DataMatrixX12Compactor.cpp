#include "compaction/DataMatrixX12Compactor.h"

namespace dmx {

void DataMatrixX12Compactor::compact(const ByteVector& message) {
    compactIn(message, DataMatrixTripletEncodation::x12);
}

}  // namespace dmx
