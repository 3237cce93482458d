#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "iso16022/Scheme.h"

namespace pmphost {

using dmx::Scheme;

const char* schemeName(Scheme scheme);

// A run of data codewords with one meaning: a latch, an unlatch, FNC1, an ECI, a Structured Append
// or Reader Programming header, a Macro, the pads, or message data in one scheme.
struct CodewordSegment {
    size_t first = 0;  // index of the first codeword, from 0
    size_t count = 0;
    Scheme scheme = Scheme::Ascii;
    std::string meaning;
    bool padding = false;
};

// Reads the data codewords of a symbol as a decoder does, from ASCII through every latch, and
// describes them segment by segment. Codewords that break the rules are described as such; nothing
// throws.
std::vector<CodewordSegment> readDataCodewords(std::span<const uint8_t> data);

// The message the data codewords carry, as a reader passes it on: FNC1 in first position left out,
// every later FNC1 as GS (0x1D), a Macro's header and trailer around the data; the pads, an ECI, a
// Structured Append or Reader Programming header are no part of it.
std::string transmittedData(std::span<const uint8_t> data);

}  // namespace pmphost
