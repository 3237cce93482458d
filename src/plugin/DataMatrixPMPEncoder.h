#pragma once

#include <cstdint>

#include "plugin/PluginObjects.h"

namespace dmx {

// The encoder object: turns a host request into a Data Matrix image. Holds no state that encode
// or freeResult read, so calls on one or several objects are independent.
class DataMatrixPMPEncoder : public CorvanePMPBaseEncoder {
  public:
    explicit DataMatrixPMPEncoder(PMPEncoderHost* host) : host(host) {}

    int32_t getStatus() override { return PMP_OK; }
    int32_t encode(const GenParamRecord* params, uint32_t paramCount, const MessageRecord* message,
                   ImageResultRecord* result) override;
    int32_t freeResult(ImageResultRecord* result) noexcept override;

  private:
    [[maybe_unused]] PMPEncoderHost* host;  // not owned; the host destroys it through PMPDestroyObject
};

// A new encoder for the wrapper, or null when it cannot be made.
DataMatrixPMPEncoder* createEncoder(PMPEncoderHost* wrapper) noexcept;

}  // namespace dmx
