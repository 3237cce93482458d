#pragma once

#include "compaction/DataMatrixTripletCompactor.h"

namespace dmx {

// C40 encodation: capital letters, digits and space in one value each, everything else shifted.
class DataMatrixC40Compactor : public DataMatrixTripletCompactor {
  public:
    DataMatrixC40Compactor() : DataMatrixTripletCompactor(DataMatrixTripletEncodation::c40) {}
    ~DataMatrixC40Compactor() override = default;
};

}  // namespace dmx
