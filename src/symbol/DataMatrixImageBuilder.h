#pragma once

#include <cstdint>

#include "symbol/DataMatrixMatrix.h"
#include "symbol/PmpImage.h"

namespace dmx {

// Renders a module matrix centred in an image with a light quiet zone of at least one module.
class DataMatrixImageBuilder {
  public:
    // width or height below 1 selects (modules + 2) x moduleSize; IMAGE_TOO_SMALL when a margin is
    // less than one module. moduleSize is at least 1; every module is 0 or 1, as the matrix has them.
    static PmpImage build(const DataMatrixMatrix& matrix, int32_t width, int32_t height, int32_t moduleSize);
};

}  // namespace dmx
