#pragma once

#include <memory>
#include <vector>

#include "params/GenParam.h"

namespace dmx {

// One heap object per parameter value; destroying the handle frees the value and its storage.
using GenParamHandle = std::unique_ptr<GenParam>;
// A request's parameters in the host's order; duplicates all stay.
using GenParamList = std::vector<GenParamHandle>;

// A deep copy of every parameter.
GenParamList copyParamList(const GenParamList& list);

}  // namespace dmx
