#include "params/ParamRegistry.h"

namespace dmx {

void ParamRegistry::insert(GenParamId id, const GenParam& defaultValue, int32_t optional) {
    entries.try_emplace(id, defaultValue, optional);
}

const ParamDefinition* ParamRegistry::find(GenParamId id) const {
    const auto entry = entries.find(id);
    return entry != entries.end() ? &entry->second : nullptr;
}

}  // namespace dmx
