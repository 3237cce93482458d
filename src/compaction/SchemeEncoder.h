#pragma once

#include <cstdint>
#include <span>

#include "compaction/Encodation.h"
#include "compaction/SchemeCharacters.h"
#include "core/ByteVector.h"
#include "core/SymbolSizeChoice.h"

namespace dmx {

// What the scheme encoder is asked to encode.
struct SchemeInput {
    // The bytes to encode; in GS1 mode the parsed element string, separators as gs1Separator.
    ByteView message;
    // In GS1 mode each separator is written as FNC1, in any scheme that can carry it.
    bool gs1 = false;
    // Codewords written first, in ASCII, before the message: Structured Append, Reader
    // Programming, FNC1 first, ECI, as the request builds them.
    std::span<const uint8_t> prefix;
    SymbolSizeChoice sizes;
    // The schemes Encodation::Minimal may use; ASCII is always among them.
    SchemeSet schemes = everyScheme;
};

// Encodes the input in one scheme (a byte that scheme cannot carry in ASCII, the scheme resumed
// after it) or, for Encodation::Minimal, in the shortest sequence over all six schemes. Replaces
// codewords with the padded data codewords of the chosen symbol and sets symbolIndex; throws
// DataMatrixEncoderException(MESSAGE_TOO_BIG) when no allowed symbol holds them.
void encodeInScheme(Encodation scheme, const SchemeInput& input, ByteVector& codewords, int32_t& symbolIndex);

}  // namespace dmx
