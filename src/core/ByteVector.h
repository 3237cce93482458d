#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace dmx {

// A message (any byte values, no terminator) or a codeword stream, first byte first.
using ByteVector = std::vector<uint8_t>;
// A message read where it lies (the host's buffer or a vector), never copied.
using ByteView = std::span<const uint8_t>;

}  // namespace dmx
