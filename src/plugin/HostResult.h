#pragma once

#include <cstdint>

#include "core/DataMatrixEncoderException.h"
#include "params/PMPGenParamException.h"

namespace dmx {

// The host result code that stands for an encoder error.
int32_t toHostResult(DataMatrixEncoderException exception);
// The host result code that stands for a parameter the request cannot be served with.
int32_t toHostResult(PMPGenParamException exception);

}  // namespace dmx
