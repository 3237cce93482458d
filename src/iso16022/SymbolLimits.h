#pragma once

#include <cstdint>

namespace dmx::limits {

// The ECI designators of ISO/IEC 16022 run from 0 to 999999; 26 is UTF-8.
constexpr int32_t largestEci = 999999;
constexpr int32_t utf8Eci = 26;
// Structured Append: 2 to 16 symbols, a file identifier of two codewords of 1 to 254 each.
constexpr int32_t fewestSymbolsInSequence = 2;
constexpr int32_t mostSymbolsInSequence = 16;
constexpr int32_t largestFileId = 254 * 254;

}  // namespace dmx::limits
