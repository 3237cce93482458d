#pragma once

#include <cstdint>
#include <string>

namespace pmphost {

// Number arguments of the command line. Each throws UsageError naming what, unless the whole text
// is one number of the range.

// A decimal integer from minimum to maximum.
int64_t parseInteger(const std::string& text, int64_t minimum, int64_t maximum, const std::string& what);

// A decimal real; "nan" and "inf" only when allowNonFinite.
double parseReal(const std::string& text, bool allowNonFinite, const std::string& what);

}  // namespace pmphost
