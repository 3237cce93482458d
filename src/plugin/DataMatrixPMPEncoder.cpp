#include "plugin/DataMatrixPMPEncoder.h"

#include <new>

namespace dmx {

int32_t DataMatrixPMPEncoder::encode(const GenParamRecord*, uint32_t, const MessageRecord*,
                                     ImageResultRecord*) {
    return PMP_INTERNAL_ERROR;
}

int32_t DataMatrixPMPEncoder::freeResult(ImageResultRecord* result) {
    if (result != nullptr) {
        delete[] result->pixels;
    }
    return PMP_OK;
}

DataMatrixPMPEncoder* createEncoder(PMPEncoderHost* wrapper) noexcept {
    try {
        return new DataMatrixPMPEncoder(wrapper);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace dmx
