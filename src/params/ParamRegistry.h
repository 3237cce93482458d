#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "params/GenParam.h"
#include "params/GenParamId.h"
#include "params/NameSet.h"
#include "params/ParamDefinition.h"

namespace dmx {

static_assert(genParamIdCount <= NameSet::capacity);

// One parameter set: parameter id -> definition, one slot per id, so filling it allocates nothing.
// The host names are indexed too, so that one pass finds a request's parameters of every id.
class ParamRegistry {
  public:
    // Adds the definition unless the id already has one, which stays as it is. An id outside the
    // thirteen throws std::out_of_range.
    void insert(GenParamId id, const GenParam& defaultValue, int32_t optional);
    // Null when the id is not registered.
    const ParamDefinition* find(GenParamId id) const {
        const auto slot = static_cast<size_t>(id);
        return slot < entries.size() && entries[slot] ? &*entries[slot] : nullptr;
    }
    size_t size() const { return count; }
    // The host names of the registered ids, each in the slot of its id.
    const NameSet& hostNames() const { return names; }

  private:
    std::array<std::optional<ParamDefinition>, genParamIdCount> entries;
    NameSet names;
    size_t count = 0;
};

}  // namespace dmx
