#pragma once

#include <cstdint>

namespace dmx {

// Carries the host result code to report; thrown while creating the world or an object.
class PMPException {
  public:
    explicit PMPException(int32_t result) : result(result) {}
    virtual ~PMPException() = default;

    int32_t result;
};

}  // namespace dmx
