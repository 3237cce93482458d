#pragma once

#include "compaction/DataMatrixTripletCompactor.h"

namespace dmx {

// Text encodation: as C40 with the letter cases swapped, small letters in the basic set.
class DataMatrixTextCompactor : public DataMatrixTripletCompactor {
  public:
    DataMatrixTextCompactor() : DataMatrixTripletCompactor(DataMatrixTripletEncodation::text) {}
    ~DataMatrixTextCompactor() override = default;
};

}  // namespace dmx
