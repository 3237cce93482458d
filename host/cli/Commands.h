#pragma once

#include <string>
#include <vector>

#include "base/ExitStatus.h"

namespace pmphost {

// The subcommands; each takes the arguments after its name and throws HostError on failure.
ExitStatus runInfo(const std::vector<std::string>& arguments);
ExitStatus runEncode(const std::vector<std::string>& arguments);
ExitStatus runBatch(const std::vector<std::string>& arguments);
ExitStatus runSizes(const std::vector<std::string>& arguments);

}  // namespace pmphost
