// Compiled as C++: the public header must stand on its own in a C++ host.
#include "corvane_pmp.h"

#include <type_traits>

static_assert(std::is_standard_layout_v<GenParamRecord>);
static_assert(std::is_trivially_copyable_v<ImageResultRecord>);

int pmpHeaderCheckCxx();

int pmpHeaderCheckCxx() {
    PMPFunctionTable table{};
    return table.PMPGetStatus == nullptr ? 0 : 1;
}
