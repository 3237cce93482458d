#pragma once

#include <cstdint>

#include "corvane_pmp.h"
#include "params/GenParamList.h"

namespace dmx {

// The most records one request may carry: as many as fit in 2 GiB, the extent a 32-bit host can
// address at all. The same bound on every platform, so no count is read on one and refused on
// another.
inline constexpr uint64_t maxParamCount = INT32_MAX / sizeof(GenParamRecord);

// The count host records in array order, read in place (the list keeps a pointer to them, never a
// copy); count 0 gives the empty list without reading records. A count above maxParamCount, or
// records that would run past the end of the address space, throw std::length_error before any
// record is read; a Bytes record with a size but no pointer is rejected as a wrongly kinded value
// (PMPGenParamException WRONG_KIND) before any parameter is read by name.
GenParamList paramListFromRecords(const GenParamRecord* records, uint32_t count);

}  // namespace dmx
