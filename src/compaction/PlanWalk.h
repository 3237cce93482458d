#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "compaction/EncodationSearch.h"
#include "compaction/EncodationStates.h"
#include "compaction/EndOfData.h"

namespace dmx::encodation {

// Walks back from the ending through the decisions of each position (decisions[i]: how the
// cheapest ways to the states of position i came there) and fills plan with the segments.
void planOf(const Ending& ending, std::span<const Decisions> decisions, std::span<const uint8_t> message,
            const ByteProfiles& profiles, int32_t symbolIndex, size_t rank, EncodationPlan& plan);

}  // namespace dmx::encodation
