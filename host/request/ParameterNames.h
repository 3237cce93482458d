#pragma once

#include <cstdio>
#include <string_view>

#include "abi/ParameterList.h"

namespace pmphost {

// True when one of the plug-in's parameter sets reads a record of this name. Names are compared
// exactly, as the plug-in compares them ("type" and "Type" are both names of their own).
bool isParameterNameRead(std::string_view name);

// Writes a warning to out for each name among the records that no parameter set reads (a record the
// plug-in ignores, most often a misspelt --param), once per name.
void warnOfUnreadParameters(const ParameterList& parameters, std::FILE* out);

}  // namespace pmphost
