#pragma once

#include <cstdint>
#include <span>

#include "symbol/PlacementEntry.h"

namespace dmx {

// The placement tables of the 48 symbol sizes, built at compile time by PlacementRule and shared
// read-only by every encode: rows x cols entries each, rows from the top, each row from the left.
class PlacementTables {
  public:
    // The table of a symbol index 0 to 47; empty for any other index.
    static std::span<const PlacementEntry> tableFor(int32_t symbolIndex);
};

}  // namespace dmx
