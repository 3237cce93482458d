#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ParamRecords.h"
#include "corvane_pmp.h"

namespace dmxtest {

// One PMPEncode through the loaded plug-in's table, as a host makes it; a successful result is
// released through PMPFreeResult at scope exit.
class EncodeCall {
  public:
    EncodeCall(PMPObject* encoder, const ParamRecords& params, std::string_view message);
    EncodeCall(const EncodeCall&) = delete;
    EncodeCall& operator=(const EncodeCall&) = delete;
    ~EncodeCall();

    int32_t result() const { return code; }
    const ImageResultRecord& image() const { return record; }
    // The pixel bytes of a successful encode; empty otherwise.
    std::vector<uint8_t> pixels() const;

  private:
    PMPObject* encoder;
    ImageResultRecord record{};
    int32_t code;
};

// The result code of an encode that must fail, on an encoder of its own; a GoogleTest failure when
// the host's result record does not come back as it was.
int32_t failedEncodeResult(const ParamRecords& params, std::string_view message);

}  // namespace dmxtest
