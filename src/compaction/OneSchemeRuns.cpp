#include "compaction/OneSchemeRuns.h"

#include "compaction/EncodationStates.h"

namespace dmx::encodation {

SchemeRestriction restrictionOf(std::span<const uint8_t> message, const SchemeCharacters& characters,
                                std::optional<Scheme> only, SchemeSet schemes) {
    SchemeRestriction restriction;
    if (!only) {
        restriction.latchable = static_cast<uint8_t>(schemes & ~asciiBit);
        return restriction;
    }
    const Scheme scheme = *only;
    const size_t n = message.size();
    std::vector<uint8_t>& allowed = restriction.allowed;
    allowed.assign(n, asciiBit);
    if (scheme == Scheme::Ascii) {
        return restriction;
    }
    restriction.latchable = bitOf(scheme);
    // How close to such a place a byte may still go in ASCII: a partial triplet, or the at
    // most two ASCII codewords (two digit pairs) after EDIFACT; Base 256 ends anywhere.
    const size_t asciiZone = scheme == Scheme::Edifact ? 4 : scheme == Scheme::Base256 ? 0 : 2;
    // X12 has no padding value: a run shorter than a triplet cannot be left again.
    const size_t shortestRun = scheme == Scheme::X12 ? 3 : 1;
    size_t nextStop = n;
    size_t firstRun = n;
    for (size_t i = n; i-- > 0;) {
        if (!characters.carries(scheme, message[i])) {
            nextStop = i;
            continue;
        }
        allowed[i] = static_cast<uint8_t>(bitOf(scheme) | (nextStop - i <= asciiZone ? asciiBit : 0));
        if (nextStop - i >= shortestRun) {
            firstRun = i;
        }
    }
    restriction.mustLatchAt = firstRun;
    return restriction;
}

}  // namespace dmx::encodation
