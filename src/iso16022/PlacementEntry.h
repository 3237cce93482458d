#pragma once

#include <cstdint>

namespace dmx {

// What one module of a symbol shows: bit `bit()` (the right shift that brings it to the lowest
// place, 7 the most significant) of the codeword at position `codeword()`, or a fixed module.
// Packed into 16 bits as (codeword + fixedSlots) x 8 + bit.
class PlacementEntry {
  public:
    static constexpr int32_t fixedDark = -1;
    static constexpr int32_t fixedLight = -2;

    constexpr PlacementEntry() = default;
    // codeword from fixedLight to the largest symbol's last codeword, bit 0 to 7; a fixed module has
    // bit 0.
    constexpr PlacementEntry(int32_t codeword, int32_t bit)
        : packed(static_cast<uint16_t>((codeword + fixedSlots) * 8 + bit)) {}

    constexpr int32_t codeword() const { return (packed >> 3) - fixedSlots; }
    constexpr int32_t bit() const { return packed & 7; }

    friend constexpr bool operator==(const PlacementEntry&, const PlacementEntry&) = default;

  private:
    static constexpr int32_t fixedSlots = 2;

    uint16_t packed = 0;
};

}  // namespace dmx
