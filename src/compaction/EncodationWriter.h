#pragma once

#include <cstdint>
#include <span>

#include "compaction/EncodationSearch.h"
#include "core/ByteVector.h"

namespace dmx {

// Appends to out the data codewords of the plan (no pads): each segment with its latch and its
// unlatch or length field, and the end of data the plan's symbol calls for. out already holds
// the codewords written before the message: Base 256 randomises by absolute stream position.
// out grows once, to the plan's data length; codewords that would not end exactly there are a
// fault of the plan, thrown as std::logic_error, and nothing is written past it.
void writeEncodation(const EncodationPlan& plan, std::span<const uint8_t> message,
                     const SchemeCharacters& characters, ByteVector& out);

}  // namespace dmx
