#pragma once

#include <cstdint>

#include "corvane_pmp.h"

namespace dmx {

// The plug-in's wrapper around the host's object; kept for the host, never used by the plug-in.
class PMPBaseHost {
  public:
    explicit PMPBaseHost(void* hostObject) : hostObject(hostObject) {}
    PMPBaseHost(const PMPBaseHost&) = delete;
    PMPBaseHost& operator=(const PMPBaseHost&) = delete;
    virtual ~PMPBaseHost() = default;

    void* hostObject;
};

// The wrapper handed to an encoder.
class PMPEncoderHost : public PMPBaseHost {
  public:
    using PMPBaseHost::PMPBaseHost;
};

// A plug-in object as the host sees it.
class CorvanePMPBase {
  public:
    CorvanePMPBase() = default;
    CorvanePMPBase(const CorvanePMPBase&) = delete;
    CorvanePMPBase& operator=(const CorvanePMPBase&) = delete;
    virtual ~CorvanePMPBase() = default;

    virtual int32_t getStatus() = 0;
};

class CorvanePMPBaseEncoder : public CorvanePMPBase {
  public:
    virtual int32_t encode(const GenParamRecord* params, uint32_t paramCount, const MessageRecord* message,
                           ImageResultRecord* result) = 0;
    // Releases only memory, so it throws nothing and its table function needs no call frame.
    virtual int32_t freeResult(ImageResultRecord* result) noexcept = 0;
};

}  // namespace dmx
