#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "SymbolImage.h"
#include "SymbolRequest.h"
#include "corvane_pmp.hpp"

namespace dmbind {

// The plug-in's result code and, on PMP_OK, the symbol's image.
struct EncodeOutcome {
    int32_t result = PMP_INTERNAL_ERROR;
    std::optional<SymbolImage> image;
};

// One encode through the encoder object, which serves one thread at a time. A message longer than
// a message record can carry is PMP_MESSAGE_TOO_BIG without a call.
EncodeOutcome encodeSymbol(const pmp::Encoder& encoder, const SymbolRequest& request, const uint8_t* data,
                           size_t length);

// The result code's name without the PMP_ prefix ("MESSAGE_TOO_BIG"); "UNKNOWN" for a code the
// header does not define. What it means is pmp::resultMeaning.
const char* resultName(int32_t result);

}  // namespace dmbind
