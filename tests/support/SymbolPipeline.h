#pragma once

#include <cstdint>

#include "core/ByteVector.h"
#include "symbol/DataMatrixMatrix.h"
#include "symbol/PmpImage.h"

namespace dmxtest {

// The encoder's stages after compaction, for tests that bring their own data codewords: padded
// data codewords of symbolIndex (0 to 47) -> error correction -> module placement.
void buildMatrix(const dmx::ByteVector& dataCodewords, int32_t symbolIndex, dmx::DataMatrixMatrix& matrix);

// The matrix in an image of the default size (one module of quiet zone), moduleSize pixels a module.
dmx::PmpImage renderMatrix(const dmx::DataMatrixMatrix& matrix, int32_t moduleSize);

// buildMatrix, then renderMatrix.
dmx::PmpImage renderCodewords(const dmx::ByteVector& dataCodewords, int32_t symbolIndex, int32_t moduleSize);

}  // namespace dmxtest
