#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "params/GenParam.h"
#include "params/GenParamId.h"
#include "params/ParamDefinition.h"

namespace dmx {

// One parameter set: parameter id -> definition, one slot per id, so filling it allocates nothing.
class ParamRegistry {
  public:
    // Adds the definition unless the id already has one, which stays as it is. An id outside the
    // thirteen throws std::out_of_range.
    void insert(GenParamId id, const GenParam& defaultValue, int32_t optional);
    // Null when the id is not registered.
    const ParamDefinition* find(GenParamId id) const;
    size_t size() const { return count; }

  private:
    std::array<std::optional<ParamDefinition>, genParamIdCount> entries;
    size_t count = 0;
};

}  // namespace dmx
