#pragma once

#include <cstdint>

namespace dmx::codeword {

// The ASCII-scheme codeword values of ISO/IEC 16022 ECC 200, read from the start of a symbol's
// data or after an unlatch. 1 to 128 stand for the byte one less; 130 to 229 for two digits.
constexpr uint8_t lastCharacter = 128;
constexpr uint8_t pad = 129;
constexpr uint8_t digitPairBase = 130;
constexpr uint8_t lastDigitPair = 229;
constexpr uint8_t latchToC40 = 230;
constexpr uint8_t latchToBase256 = 231;
constexpr uint8_t fnc1 = 232;
constexpr uint8_t structuredAppend = 233;
constexpr uint8_t readerProgramming = 234;
constexpr uint8_t upperShift = 235;
constexpr uint8_t macro05 = 236;
constexpr uint8_t macro06 = 237;
constexpr uint8_t latchToX12 = 238;
constexpr uint8_t latchToText = 239;
constexpr uint8_t latchToEdifact = 240;
constexpr uint8_t eci = 241;
// Back to ASCII from C40, Text and X12 (a codeword); EDIFACT unlatches with a six-bit value.
constexpr uint8_t unlatch = 254;
constexpr uint8_t edifactUnlatch = 31;

// Within C40 and Text: the shift values, and Upper Shift in the Shift 2 set.
constexpr uint8_t shift1 = 0;
constexpr uint8_t shift2 = 1;
constexpr uint8_t shift3 = 2;
constexpr uint8_t tripletUpperShift = 30;

// A Base 256 field's length is one byte up to this many bytes, two above it.
constexpr uint8_t longestShortBase256Field = 249;

}  // namespace dmx::codeword
