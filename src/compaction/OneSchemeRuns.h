#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "compaction/SchemeCharacters.h"

namespace dmx::encodation {

// Where the search may use which scheme. Without a chosen scheme every scheme may carry every
// byte; with one, each byte it carries is in it, except that the last bytes before the end or
// before a byte it cannot carry may go in ASCII (where the end of data or the unlatch is shorter
// so), and the stream latches before the first byte that can begin a run.
struct SchemeRestriction {
    // The schemes, as bits, that may carry each byte; empty: all of them.
    std::vector<uint8_t> allowed;
    // The schemes the search may latch to.
    uint8_t latchable = 0;
    // The position where the stream must be in the chosen scheme (SIZE_MAX: nowhere).
    size_t mustLatchAt = SIZE_MAX;

    uint8_t allowedAt(size_t i) const { return allowed.empty() ? everyScheme : allowed[i]; }
};

// Without a chosen scheme, the search latches only to the schemes of the set.
SchemeRestriction restrictionOf(std::span<const uint8_t> message, const SchemeCharacters& characters,
                                std::optional<Scheme> only, SchemeSet schemes);

}  // namespace dmx::encodation
