#pragma once

#include <cstdint>
#include <string>

namespace pmphost {

// What a plug-in result code means for the user, as one line: "message too long for the largest
// symbol (144 x 144) [result 9, PMP_MESSAGE_TOO_BIG]".
std::string describeResult(int32_t result);

// The code alone, as describeResult ends: "[result 9, PMP_MESSAGE_TOO_BIG]".
std::string resultTag(int32_t result);

}  // namespace pmphost
