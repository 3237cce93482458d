#include "EncodeCall.h"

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

std::vector<uint8_t> EncodeCall::pixels() const {
    if (code != PMP_OK) {
        return {};
    }
    return std::vector<uint8_t>(record.pixels, record.pixels + record.byteCount);
}

}  // namespace dmxtest
