#pragma once

#include <cstdint>

namespace dmx {

// The six encodation schemes of ISO/IEC 16022 a data codeword stream can be in.
enum class Scheme : uint8_t { Ascii, C40, Text, X12, Edifact, Base256 };

}  // namespace dmx
