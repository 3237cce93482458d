#pragma once

// Only where the independent decoders were found for the target (DMX_HAVE_DECODERS).
#ifdef DMX_HAVE_DECODERS

#include <cstdint>
#include <optional>

#include "Decoders.h"
#include "core/ByteVector.h"

namespace dmxtest {

// Padded data codewords of a square symbol rendered through error correction, placement and
// rendering, then decoded: by zxing-cpp below 144 x 144, by libdmtx at 144 x 144, whose ISO
// interleaving Debian's zxing-cpp 1.4 does not read. The decoded symbol, or nothing when the reader
// found none.
std::optional<DecodedSymbol> readBackCodewords(const dmx::ByteVector& dataCodewords, int32_t symbolIndex);

}  // namespace dmxtest

#endif
