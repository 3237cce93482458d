// The replay of the steps a search remembers, apart from the rest of the cache: it runs at every
// step found, and is built for speed where the rest is built small (src/CMakeLists.txt).
#include "compaction/StepCache.h"

namespace dmx::encodation {

size_t StepCache::replay(size_t i, size_t limit, std::span<const uint8_t> message,
                         const ByteProfiles& profiles, std::span<Decisions> decisions,
                         Standing& standing) const {
    // In locals, which the stores of decisions cannot alias.
    Standing at = standing;
    uint16_t kindBefore = profiles[message[i - 2]].kind;
    size_t j = i;
    for (; j < limit; ++j) {
        const uint16_t kind = profiles[message[j - 1]].kind;
        const bool pair = (kind & kindBefore & digitKind) != 0;
        kindBefore = kind;
        uint64_t key = 0;
        if (!keyOf(at.shape, at.run, kind, at.earlierShape, at.ascii - at.earlierAscii, pair, key)) {
            break;
        }
        const Step* const known = find(key);
        if (known == nullptr) {
            break;
        }
        decisions[j] = known->decided;
        at.earlierShape = at.shape;
        at.earlierAscii = at.ascii;
        at.shape = known->shape;
        at.ascii += known->asciiIncrease;
        at.run = known->runGoesOn ? at.run + 1 : 0;
    }
    standing = at;
    return j;
}

}  // namespace dmx::encodation
