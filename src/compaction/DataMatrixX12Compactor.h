#pragma once

#include "compaction/DataMatrixTripletCompactor.h"

namespace dmx {

// X12 encodation: carriage return, asterisk, greater-than sign, space, digits and capital letters only; any
// other byte makes the whole message unencodable.
class DataMatrixX12Compactor : public DataMatrixTripletCompactor {
  public:
    DataMatrixX12Compactor() : DataMatrixTripletCompactor(DataMatrixTripletEncodation::x12) {}
    ~DataMatrixX12Compactor() override = default;
};

}  // namespace dmx
