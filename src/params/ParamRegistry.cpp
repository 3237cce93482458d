#include "params/ParamRegistry.h"

namespace dmx {

void ParamRegistry::insert(GenParamId id, const GenParam& defaultValue, int32_t optional) {
    std::optional<ParamDefinition>& entry = entries.at(static_cast<size_t>(id));
    if (!entry) {
        entry.emplace(defaultValue, optional);
        ++count;
    }
}

const ParamDefinition* ParamRegistry::find(GenParamId id) const {
    const auto slot = static_cast<size_t>(id);
    return slot < entries.size() && entries[slot] ? &*entries[slot] : nullptr;
}

}  // namespace dmx
