#pragma once

#include <cstdint>
#include <span>

#include "core/SymbolSizeChoice.h"

namespace dmx {

// What every compactor of one request shares beyond the message: the codewords written before it
// (Structured Append, Reader Programming, ECI), counted in the capacity like data, and the symbol
// sizes it may choose from. The default frame is that of every request that names no symbol
// option: nothing before the message, the square sizes.
struct CompactionFrame {
    std::span<const uint8_t> prefix;
    SymbolSizeChoice sizes;
};

}  // namespace dmx
