#pragma once

#include <string>
#include <vector>

namespace pmphost {

// The choices as a message names them: "a", "a or b", "a, b or c".
std::string choiceList(const std::vector<std::string>& choices);

}  // namespace pmphost
