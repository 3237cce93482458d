#pragma once

#include <cstdint>

#include "core/ByteVector.h"
#include "symbol/DataMatrixMatrix.h"

namespace dmx {

// Places a complete codeword sequence into the module matrix of its symbol, whole codewords at a
// time from the size's placement tables.
class DataMatrixMatrixBuilder {
  public:
    // MATRIX_NOT_SUPPORTED for an index outside 0 to 47, leaving matrix untouched.
    static void build(const ByteVector& codewords, int32_t symbolIndex, DataMatrixMatrix& matrix);
};

}  // namespace dmx
