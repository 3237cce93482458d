#pragma once

#include <cstdint>
#include <memory>

#include "core/ByteVector.h"
#include "params/GenParamList.h"
#include "symbol/PmpImage.h"

namespace dmx {

// Runs one request through the pipeline: parameters, compaction, error correction, placement and
// rendering. Keeps nothing between calls.
class DataMatrixEncoder {
  public:
    virtual ~DataMatrixEncoder() = default;

    // The symbol's image, whose pixel buffer is an array allocation the caller may take over.
    // Every failure is an exception.
    PmpImage encode(ByteView message, const GenParamList& params);

    // length x resolution + 0.5, truncated toward zero; INT32_MIN when that is not a number or does
    // not fit a signed 32-bit integer.
    static int32_t toPixels(double length, double resolution);
};

}  // namespace dmx
