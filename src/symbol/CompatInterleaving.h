#pragma once

#include <cstdint>

#include "core/ByteVector.h"

namespace dmx {

// 144 x 144 in the form that early encoders wrote and many readers expect: in each group of ten
// interleaved error correction codewords, those of blocks 9 and 10 first, then blocks 1 to 8; the
// data codewords as ISO/IEC 16022 interleaves them. Takes the whole stream in the ISO/IEC 16022
// order and changes nothing for another size.
void rotateErrorCorrectionBlocks144(ByteVector& codewords, int32_t symbolIndex);

}  // namespace dmx
