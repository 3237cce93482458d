#pragma once

#include <cstdint>

#include "core/ZercaException.h"

namespace dmx {

// A failure of one stage of the encoder, identified by its errorCode.
class DataMatrixEncoderException : public ZercaException {
  public:
    enum errorCode : int32_t {
        MESSAGE_TOO_BIG = 1,
        IMAGE_TOO_SMALL = 2,
        RESOLUTION = 3,
        // No stage raises WIDTH or HEIGHT (an image too small for the symbol is IMAGE_TOO_SMALL);
        // they stay so that every code keeps its number and its host result code.
        WIDTH = 4,
        HEIGHT = 5,
        XSYMWIDTH = 6,
        SYMBOL_SIZE = 7,
        MATRIX_NOT_SUPPORTED = 8,
        BAD_DATA = 9,
        // 11, not 10: 10 has always been reported as an unknown code, and hosts may rely on it.
        BAD_OPTION = 11,
    };

    explicit DataMatrixEncoderException(errorCode error) : error(error) {}

    int32_t getErrorCode() const override { return error; }
    const char* getErrorName() const override;
    const char* getClassName() const override { return "DataMatrixEncoderException"; }

  private:
    errorCode error;
};

}  // namespace dmx
