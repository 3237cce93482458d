#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/ByteVector.h"

namespace dmx {

// Fills a data codeword stream to the capacity of its symbol: the pad 129, then pads randomised by
// the 253-state algorithm of ISO/IEC 16022 at their 1-based stream positions.
class DataMatrixPadder {
  public:
    virtual ~DataMatrixPadder() = default;

    void pad(ByteVector& codewords, int32_t symbolIndex) const;
    // In place: symbolData is the symbol's whole data capacity, its first used codewords written.
    void pad(std::span<uint8_t> symbolData, size_t used) const;
    static int32_t randomize253(int32_t value, int32_t position);
};

}  // namespace dmx
