#pragma once

#include <cstdint>
#include <vector>

namespace dmx {

// A message (any byte values, no terminator) or a codeword stream, first byte first.
using ByteVector = std::vector<uint8_t>;

}  // namespace dmx
