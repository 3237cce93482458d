#include "compaction/EncodationStates.h"

#include <cstddef>

namespace dmx::encodation {

namespace {

ByteProfiles profilesOf(const SchemeCharacters& characters) {
    ByteProfiles profiles{};
    for (size_t value = 0; value < profiles.size(); ++value) {
        const auto byte = static_cast<uint8_t>(value);
        profiles[value] = {characters.asciiLength(byte),
                           {characters.tripletValues(Scheme::C40, byte).size,
                            characters.tripletValues(Scheme::Text, byte).size,
                            characters.tripletValues(Scheme::X12, byte).size},
                           characters.carries(Scheme::Edifact, byte),
                           characters.carries(Scheme::Base256, byte),
                           SchemeCharacters::isDigit(byte),
                           0};
        profiles[value].kind = static_cast<uint8_t>(value);
        for (size_t earlier = 0; earlier < value; ++earlier) {
            if (profiles[earlier].sameAs(profiles[value])) {
                profiles[value].kind = profiles[earlier].kind;
                break;
            }
        }
    }
    return profiles;
}

}  // namespace

const ByteProfiles& profilesFor(const SchemeCharacters& characters) {
    static const ByteProfiles plain = profilesOf(SchemeCharacters{false});
    static const ByteProfiles gs1 = profilesOf(SchemeCharacters{true});
    return characters.gs1 ? gs1 : plain;
}

}  // namespace dmx::encodation
