#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "params/GenParam.h"
#include "params/GenParamId.h"
#include "params/ParamDefinition.h"

namespace dmx {

// One parameter set: parameter id -> definition, in ascending id order.
class ParamRegistry {
  public:
    // Adds the definition unless the id already has one, which stays as it is.
    void insert(GenParamId id, const GenParam& defaultValue, int32_t optional);
    // Null when the id is not registered.
    const ParamDefinition* find(GenParamId id) const;
    size_t size() const { return entries.size(); }

  private:
    std::map<GenParamId, ParamDefinition> entries;
};

}  // namespace dmx
