#include "EncodeCall.h"

#include <gtest/gtest.h>

#include <cstring>

#include "LoadedPlugin.h"

namespace dmxtest {

EncodeCall::EncodeCall(PMPObject* encoder, const ParamRecords& params, std::string_view message)
    : encoder(encoder) {
    const MessageRecord request{reinterpret_cast<const uint8_t*>(message.data()),
                                static_cast<uint32_t>(message.size())};
    code =
        LoadedPlugin::instance().table().PMPEncode(encoder, params.data(), params.count(), &request, &record);
}

EncodeCall::~EncodeCall() {
    if (code == PMP_OK) {
        LoadedPlugin::instance().table().PMPFreeResult(encoder, &record);
    }
}

int32_t failedEncodeResult(const ParamRecords& params, std::string_view message) {
    const EncoderObject encoder;
    ImageResultRecord record;
    std::memset(&record, 0xA5, sizeof record);
    const ImageResultRecord before = record;
    const MessageRecord request{reinterpret_cast<const uint8_t*>(message.data()),
                                static_cast<uint32_t>(message.size())};
    const int32_t code = LoadedPlugin::instance().table().PMPEncode(encoder.get(), params.data(),
                                                                    params.count(), &request, &record);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << "a failed encode wrote the result record";
    return code;
}

std::vector<uint8_t> EncodeCall::pixels() const {
    if (code != PMP_OK) {
        return {};
    }
    return std::vector<uint8_t>(record.pixels, record.pixels + record.byteCount);
}


}  // namespace dmxtest
