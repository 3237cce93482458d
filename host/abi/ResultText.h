#pragma once

#include <cstdint>
#include <string>

namespace pmphost {

// What a plug-in result code means for the user, as one line, in the words of the C++ wrapper
// (pmp::resultMeaning): "image too small for the symbol and its quiet zone [result 10,
// PMP_IMAGE_TOO_SMALL]".
std::string describeResult(int32_t result);

// The code alone, as describeResult ends: "[result 9, PMP_MESSAGE_TOO_BIG]"; "[result 42]" for a
// code the header does not define.
std::string resultTag(int32_t result);

}  // namespace pmphost
