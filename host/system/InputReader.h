#pragma once

#include <cstddef>
#include <string>

namespace pmphost {

// Every byte of a file, or of standard input when the name is "-", unchanged. Throws
// InputOutputError when the input cannot be read or holds more than limit bytes.
std::string readAllBytes(const std::string& name, size_t limit);

}  // namespace pmphost
