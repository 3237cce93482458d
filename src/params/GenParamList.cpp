#include "params/GenParamList.h"

namespace dmx {

GenParamList copyParamList(const GenParamList& list) {
    GenParamList copy;
    copy.reserve(list.size());
    for (const GenParamHandle& param : list) {
        copy.push_back(std::make_unique<GenParam>(*param));
    }
    return copy;
}

}  // namespace dmx
