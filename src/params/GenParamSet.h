#pragma once

#include <cstdint>

namespace dmx {

// Which registry a request's parameters are read through.
enum class GenParamSet : int32_t {
    PaperMetaData = 0,
    Standard = 1,
    CodewordCounts = 2,
};

}  // namespace dmx
