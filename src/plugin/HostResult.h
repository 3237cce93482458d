#pragma once

#include <cstdint>

#include "plugin/DataMatrixEncoderException.h"

namespace dmx {

// The host result code that stands for an encoder error.
int32_t toHostResult(DataMatrixEncoderException exception);

}  // namespace dmx
