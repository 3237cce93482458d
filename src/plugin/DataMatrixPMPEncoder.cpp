#include "plugin/DataMatrixPMPEncoder.h"

#include <memory>
#include <new>

#include "core/ByteVector.h"
#include "core/DataMatrixEncoderException.h"
#include "encoder/DataMatrixEncoder.h"
#include "params/PMPGenParamException.h"
#include "plugin/GenParamRecords.h"
#include "plugin/HostResult.h"
#include "plugin/ImageRecord.h"

namespace dmx {

int32_t DataMatrixPMPEncoder::encode(const GenParamRecord* params, uint32_t paramCount,
                                     const MessageRecord* message, ImageResultRecord* result) {
    // Requests whose records cannot be read are refused before anything is touched.
    if (message == nullptr || result == nullptr || (paramCount > 0 && params == nullptr)) {
        return PMP_BAD_ARGUMENT;
    }
    const uint8_t* const data = message->data;
    const uint32_t length = message->length;
    if (length > 0 && data == nullptr) {
        return PMP_BAD_ARGUMENT;
    }
    try {
        // The records and the message are read where the host put them, which it keeps until the
        // call returns.
        const GenParamList list = paramListFromRecords(params, paramCount);
        const ByteView bytes = length > 0 ? ByteView(data, length) : ByteView();
        DataMatrixEncoder encoder;
        PmpImage image = encoder.encode(bytes, list);
        // PmpImage allocates its buffer as an array, as freeResult releases it, so the buffer
        // itself is handed to the host instead of a copy; the image must not free it then.
        copyTo(image, *result);
        image.pixels.release();
        return PMP_OK;
    } catch (const PMPGenParamException& exception) {
        return toHostResult(exception);
    } catch (const DataMatrixEncoderException& exception) {
        return toHostResult(exception);
    } catch (...) {
        return PMP_INTERNAL_ERROR;
    }
}

int32_t DataMatrixPMPEncoder::freeResult(ImageResultRecord* result) noexcept {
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
