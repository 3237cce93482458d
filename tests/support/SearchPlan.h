#pragma once

#include <optional>

#include "compaction/EncodationSearch.h"

namespace dmxtest {

// The plan of a search, or nothing where it finds none.
inline std::optional<dmx::EncodationPlan> searchPlan(const dmx::SearchInput& input) {
    std::optional<dmx::EncodationPlan> plan(std::in_place);
    if (!dmx::searchEncodation(input, *plan)) {
        plan.reset();
    }
    return plan;
}

}  // namespace dmxtest
