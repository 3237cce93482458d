#pragma once

#include <cstdint>

#include "compaction/ByteVector.h"
#include "corvane_pmp.h"
#include "params/GenParamList.h"

namespace dmx {

// Runs one request through the pipeline: parameters, compaction, error correction, placement and
// rendering. Keeps nothing between calls.
class DataMatrixEncoder {
  public:
    virtual ~DataMatrixEncoder() = default;

    // On return result holds the image's pixel buffer (an array allocation now owned by the
    // caller), its byte count, width and height, format 1 and reserved 0. Every failure is an
    // exception, and result is then left unwritten.
    void encode(const ByteVector& message, const GenParamList& params, ImageResultRecord& result);

    // length x resolution + 0.5, truncated toward zero; INT32_MIN when that is not a number or does
    // not fit a signed 32-bit integer.
    static int32_t toPixels(double length, double resolution);
};

}  // namespace dmx
