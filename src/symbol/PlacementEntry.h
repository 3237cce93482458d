#pragma once

#include <cstdint>

namespace dmx {

// What one module of a square symbol shows: bit `bit` (the right shift that brings it to the lowest
// place, 7 the most significant) of the codeword at position `codeword`, or a fixed module.
struct PlacementEntry {
    static constexpr int16_t fixedDark = -1;
    static constexpr int16_t fixedLight = -2;

    int16_t codeword = 0;
    int16_t bit = 0;

    friend constexpr bool operator==(const PlacementEntry&, const PlacementEntry&) = default;
};

}  // namespace dmx
