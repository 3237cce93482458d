#pragma once

#include <string>
#include <string_view>

#include "abi/ParameterList.h"
#include "corvane_pmp.hpp"

namespace pmphost {

// After the plug-in has refused a GS1 element string (PMP_BAD_DATA): which element it refuses and
// why, "(7006) at byte 18 (element 2): ...", found by encoding the string up to an element's end
// with the same encoder and parameters.
std::string describeGs1Refusal(const pmp::Encoder& encoder, const ParameterList& parameters,
                               std::string_view message);

}  // namespace pmphost
