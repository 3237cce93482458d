#pragma once

#include <cstdint>

namespace dmx {

// A generation parameter the request cannot be served with; the encode call reports it as a bad
// argument whatever the code.
class PMPGenParamException {
  public:
    static constexpr int32_t WRONG_KIND = 1;
    static constexpr int32_t NOT_PRESENT = 2;

    explicit PMPGenParamException(int32_t code) : code(code) {}

    int32_t code;
};

}  // namespace dmx
