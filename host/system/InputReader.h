#pragma once

#include <cstddef>
#include <string>

namespace pmphost {

// The bytes of a file, or of standard input when the name is "-", unchanged: all of them, or the
// first limit + 1 when there are more, so that the caller can refuse the input without reading it
// all. Throws FileError when the input cannot be read.
std::string readUpTo(const std::string& name, size_t limit);

}  // namespace pmphost
