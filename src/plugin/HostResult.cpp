#include "plugin/HostResult.h"

#include "corvane_pmp.h"

namespace dmx {

int32_t toHostResult(DataMatrixEncoderException exception) {
    switch (exception.getErrorCode()) {
        case DataMatrixEncoderException::MESSAGE_TOO_BIG:
            return PMP_MESSAGE_TOO_BIG;
        case DataMatrixEncoderException::IMAGE_TOO_SMALL:
            return PMP_IMAGE_TOO_SMALL;
        case DataMatrixEncoderException::RESOLUTION:
            return PMP_BAD_RESOLUTION;
        case DataMatrixEncoderException::WIDTH:
            return PMP_BAD_WIDTH;
        case DataMatrixEncoderException::HEIGHT:
            return PMP_BAD_HEIGHT;
        case DataMatrixEncoderException::XSYMWIDTH:
            return PMP_BAD_MODULE_WIDTH;
        case DataMatrixEncoderException::BAD_DATA:
            return PMP_BAD_DATA;
        case DataMatrixEncoderException::BAD_OPTION:
            return PMP_BAD_ARGUMENT;
        default:
            // Deliberate: SYMBOL_SIZE and MATRIX_NOT_SUPPORTED have no host code of their own, and
            // hosts have always seen them as a failed generation.
            return PMP_GENERATION_FAILED;
    }
}

int32_t toHostResult(PMPGenParamException) {
    // Deliberately the same code for a wrong kind and a missing value: hosts test only for it.
    return PMP_BAD_ARGUMENT;
}

}  // namespace dmx
