#pragma once

#include <array>
#include <cstdint>

#include "core/ByteVector.h"

namespace dmx {

// Reed-Solomon error correction of ECC 200 over GF(256) with the prime polynomial 301, in
// interleaved blocks (ISO/IEC 16022).
class DataMatrixReedSolomon {
  public:
    DataMatrixReedSolomon();
    virtual ~DataMatrixReedSolomon() = default;

    // Appends the interleaved error-correction codewords of symbolIndex (0 to 47) to the
    // dataCodewords data codewords in codewords.
    virtual void addErrorCorrection(ByteVector& codewords, int32_t symbolIndex);

    uint32_t multiply(uint32_t a, uint32_t b) const;

  private:
    std::array<uint32_t, 255> expTable;
    std::array<uint32_t, 256> logTable;
};

}  // namespace dmx
