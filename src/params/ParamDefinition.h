#pragma once

#include <cstdint>

#include "params/GenParam.h"

namespace dmx {

// How one parameter id is read in one parameter set: the host name, registered kind and default
// (all in defaultValue) and whether the host must give it.
struct ParamDefinition {
    // Values of optional; any other value is a fault of the registry.
    static constexpr int32_t REQUIRED_PARAM = 0;
    static constexpr int32_t OPTIONAL_PARAM = 1;

    ParamDefinition(const GenParam& defaultValue, int32_t optional)
        : defaultValue(defaultValue), optional(optional) {}

    GenParam defaultValue;
    int32_t optional;
};

}  // namespace dmx
