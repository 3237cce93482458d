#pragma once

#include <cstdint>

#include "core/ByteVector.h"

namespace dmx {

// Reed-Solomon error correction of ECC 200 over GF(256) with the prime polynomial 301, in
// interleaved blocks (ISO/IEC 16022).
class DataMatrixReedSolomon {
  public:
    // Appends the interleaved error-correction codewords of symbolIndex (0 to 47) to its data
    // codewords in codewords.
    static void addErrorCorrection(ByteVector& codewords, int32_t symbolIndex);
};

}  // namespace dmx
