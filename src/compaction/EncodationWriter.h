#pragma once

#include <cstdint>
#include <span>

#include "compaction/EncodationSearch.h"
#include "core/ByteVector.h"

namespace dmx {

// Appends to out the data codewords of the plan (no pads): each segment with its latch and its
// unlatch or length field, and the end of data the plan's symbol calls for. out already holds
// the codewords written before the message: Base 256 randomises by absolute stream position.
void writeEncodation(const EncodationPlan& plan, std::span<const uint8_t> message,
                     const SchemeCharacters& characters, ByteVector& out);

}  // namespace dmx
