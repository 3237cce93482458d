#include "abi/ResultText.h"

#include "corvane_pmp.hpp"

namespace pmphost {

std::string describeResult(int32_t result) {
    return std::string(pmp::resultMeaning(result)) + " " + resultTag(result);
}

std::string resultTag(int32_t result) {
    const char* name = pmp::resultName(result);
    return "[result " + std::to_string(result) + (name == nullptr ? "" : std::string(", ") + name) + "]";
}

}  // namespace pmphost
