#pragma once

#include <cstddef>
#include <cstdint>

namespace dmx {

// The parameter ids, named after their host names in the paper-metadata set.
enum class GenParamId : int32_t {
    Symbology = 0,
    Type = 1,
    Version = 2,
    Width = 3,
    Height = 4,
    Resolution = 5,
    nCodeWordRow = 6,
    nCodeWordCol = 7,
    XSymWidth = 8,
    XSymHeight = 9,
    ECC = 10,
    modelNumber = 11,
    gs1 = 12,
};

// How many ids there are: 0 to genParamIdCount - 1.
inline constexpr size_t genParamIdCount = 13;

}  // namespace dmx
