#pragma once

#include <cstdint>

#include "compaction/ByteVector.h"
#include "symbol/DataMatrixMatrix.h"

namespace dmx {

// Places a complete codeword sequence into the module matrix of its square symbol by table lookup.
class DataMatrixMatrixBuilder {
  public:
    virtual ~DataMatrixMatrixBuilder() = default;

    // MATRIX_NOT_SUPPORTED for an index outside 0 to 23, leaving matrix untouched.
    void build(const ByteVector& codewords, int32_t symbolIndex, DataMatrixMatrix& matrix);
};

}  // namespace dmx
