#include "params/ParamRegistry.h"

namespace dmx {

void ParamRegistry::insert(GenParamId id, const GenParam& defaultValue, int32_t optional) {
    std::optional<ParamDefinition>& entry = entries.at(static_cast<size_t>(id));
    if (!entry) {
        entry.emplace(defaultValue, optional);
        names.assign(static_cast<size_t>(id), defaultValue.name());
        ++count;
    }
}

}  // namespace dmx
