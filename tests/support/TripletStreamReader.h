#pragma once

#include <cstdint>
#include <optional>

#include "core/ByteVector.h"

namespace dmxtest {

enum class TripletScheme { C40, Text, X12 };

uint8_t latchOf(TripletScheme scheme);

// Reads a data codeword stream that opens with the scheme's latch back into message bytes, after
// the C40, Text and X12 rules of ISO/IEC 16022: triplets, unlatch 254, a last single codeword as
// ASCII, ASCII with Upper Shift after the unlatch, the first pad 129 ends the data. Written from
// the character sets directly, independent of the encoder's tables. Empty when the stream breaks
// a rule (wrong latch, a value without meaning, a shift or Upper Shift left open, a digit pair).
std::optional<dmx::ByteVector> readTripletStream(TripletScheme scheme, const dmx::ByteVector& codewords);

}  // namespace dmxtest
