#include "core/DataMatrixEncoderException.h"

namespace dmx {

const char* DataMatrixEncoderException::getErrorName() const {
    switch (error) {
        case MESSAGE_TOO_BIG:
            return "MESSAGE_TOO_BIG";
        case IMAGE_TOO_SMALL:
            return "IMAGE_TOO_SMALL";
        case RESOLUTION:
            return "RESOLUTION";
        case WIDTH:
            return "WIDTH";
        case HEIGHT:
            return "HEIGHT";
        case XSYMWIDTH:
            return "XSYMWIDTH";
        case SYMBOL_SIZE:
            return "SYMBOL_SIZE";
        case MATRIX_NOT_SUPPORTED:
            return "MATRIX_NOT_SUPPORTED";
        case BAD_DATA:
            return "BAD_DATA";
        case BAD_OPTION:
            return "BAD_OPTION";
    }
    return "UNKNOWN";
}

}  // namespace dmx
