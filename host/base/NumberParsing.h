#pragma once

#include <cstdint>
#include <string>

namespace pmphost {

// Number arguments of the command line. Each throws UsageError naming what, unless the whole text
// is one number of the range.

// A decimal integer from minimum to maximum.
int64_t parseInteger(const std::string& text, int64_t minimum, int64_t maximum, const std::string& what);

// A number of a symbol option, written as the plug-in takes it: decimal digits only, without sign,
// space or leading zero (0 itself aside), from minimum to maximum.
int64_t parseOptionNumber(const std::string& text, int64_t minimum, int64_t maximum, const std::string& what);

// A decimal real; "nan" and "inf" only when allowNonFinite.
double parseReal(const std::string& text, bool allowNonFinite, const std::string& what);

}  // namespace pmphost
