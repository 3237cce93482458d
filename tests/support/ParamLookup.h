#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "params/GenParamList.h"
#include "params/NameSet.h"

namespace dmxtest {

// The first parameter of the list named exactly name, or none: the one-name case of the list's
// lookup.
inline std::optional<dmx::GenParam> firstNamed(const dmx::GenParamList& list, std::string_view name) {
    uint32_t first = 0;
    list.firstOfEach(dmx::NameSet{name}, {&first, 1});
    return first < list.size() ? std::optional<dmx::GenParam>(list[first]) : std::nullopt;
}

}  // namespace dmxtest
