#pragma once

#include <cstdint>

namespace dmx {

// How a request's message becomes codewords. Auto is the five compactors with their tie-break,
// the choice of every request that names none; Minimal the shortest codeword sequence over all six
// schemes; the others one scheme for the whole message.
enum class Encodation : uint8_t { Auto, Minimal, Ascii, C40, Text, X12, Edifact, Base256 };

}  // namespace dmx
