/*
 * Turns the per-byte answers of SchemeCharacters into tables of 256 entries, one table outside GS1
 * mode and one in it. The first call of profilesFor builds both, and later calls only pick one by
 * the gs1 flag.
 */
#include "compaction/EncodationStates.h"

#include <array>
#include <cstddef>

namespace dmx::encodation {

namespace {

ByteProfiles profilesOf(const SchemeCharacters& characters) {
    ByteProfiles profiles{};
    for (size_t value = 0; value < profiles.size(); ++value) {
        const auto byte = static_cast<uint8_t>(value);
        // Positional, so the order must follow the fields of ByteProfile; the last 0 holds the
        // place of kind, which is packed from the others below.
        profiles[value] = {characters.asciiLength(byte),
                           {characters.tripletValues(Scheme::C40, byte).size,
                            characters.tripletValues(Scheme::Text, byte).size,
                            characters.tripletValues(Scheme::X12, byte).size},
                           characters.carries(Scheme::Edifact, byte),
                           characters.carries(Scheme::Base256, byte),
                           SchemeCharacters::isDigit(byte),
                           0};
        // The fields packed: 3 bits for each triplet value count (0 to 4), one for each of the rest.
        ByteProfile& profile = profiles[value];
        // asciiLength has a single bit, so it must be 1 or 2: a 3 would spill into the edifact bit
        // and make unlike bytes share a kind. A digit with one value in each triplet scheme,
        // asciiLength 1 and both flags set gives 1 + 8 + 64 + 1024 + 2048 + 4096 = 7241.
        profile.kind = static_cast<uint16_t>(profile.tripletValues[0] | profile.tripletValues[1] << 3 |
                                             profile.tripletValues[2] << 6 | (profile.asciiLength - 1) << 9 |
                                             profile.edifact << 10 | profile.base256 << 11 |
                                             (profile.digit ? digitKind : 0));
    }
    return profiles;
}

}  // namespace

const ByteProfiles& profilesFor(const SchemeCharacters& characters) {
    // Outside and in GS1 mode, built by one call site.
    static const std::array<ByteProfiles, 2> both = [] {
        std::array<ByteProfiles, 2> built{};
        for (const bool gs1 : {false, true}) {
            built[gs1 ? 1 : 0] = profilesOf(SchemeCharacters{gs1});
        }
        return built;
    }();
    // The reference stays valid until the program's static objects are destroyed, so callers may
    // keep it.
    return both[characters.gs1 ? 1 : 0];
}

}  // namespace dmx::encodation
