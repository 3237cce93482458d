#pragma once

#include <cstdint>

namespace dmx {

// Root of the encoder's exceptions. Only the error code is ever used by the plug-in; the name
// texts exist for diagnostics.
class ZercaException {
  public:
    ZercaException() = default;
    ZercaException(const ZercaException&) = default;
    ZercaException& operator=(const ZercaException&) = default;
    virtual ~ZercaException() = default;

    virtual int32_t getErrorCode() const { return 0; }
    virtual const char* getErrorName() const { return ""; }
    virtual const char* getClassName() const { return "ZercaException"; }
};

}  // namespace dmx
