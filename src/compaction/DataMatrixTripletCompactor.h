#pragma once

#include <cstdint>

#include "compaction/DataMatrixCompactor.h"
#include "compaction/DataMatrixTripletEncodation.h"

namespace dmx {

// The engine shared by C40, Text and X12: values packed three to two codewords after the latch,
// then the end of data (unlatch and ASCII, a last ASCII codeword that fills the symbol, or
// nothing in a full symbol). The derived classes pick the encodation.
class DataMatrixTripletCompactor : public DataMatrixBaseCompactor {
  public:
    ~DataMatrixTripletCompactor() override = default;

  protected:
    void compactIn(ByteView message, const DataMatrixTripletEncodation& encodation);
};

}  // namespace dmx
