#pragma once

#include "corvane_pmp.h"

namespace dmx {

// Stores the 13 table functions into table, in slot order.
void fillFunctionTable(PMPFunctionTable& table) noexcept;

}  // namespace dmx
