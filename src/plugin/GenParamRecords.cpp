#include "plugin/GenParamRecords.h"

#include <cstddef>
#include <stdexcept>

namespace dmx {
namespace {

using Layout = GenParamList::Layout;

static_assert(GenParam::Short == PMP_KIND_SHORT && GenParam::Long == PMP_KIND_LONG &&
              GenParam::Int == PMP_KIND_INT && GenParam::Double == PMP_KIND_DOUBLE &&
              GenParam::Bytes == PMP_KIND_BYTES);
static_assert(sizeof(GenParamRecord) == Layout::recordSize &&
              offsetof(GenParamRecord, name) == Layout::nameOffset &&
              sizeof GenParamRecord{}.name == Layout::nameSize &&
              offsetof(GenParamRecord, kind) == Layout::kindOffset &&
              offsetof(GenParamRecord, value) == Layout::valueOffset &&
              offsetof(GenParamRecord, size) == Layout::sizeOffset);

}  // namespace

GenParamList paramListFromRecords(const GenParamRecord* records, uint32_t count) {
    if (count == 0) {
        return {};
    }
    const uint64_t byteCount = uint64_t{count} * sizeof(GenParamRecord);
    const uint64_t start = reinterpret_cast<uintptr_t>(records);
    if (count > maxParamCount || byteCount > UINTPTR_MAX - start) {
        // Deliberately the standard length error, as when the records were copied into a vector:
        // the host sees an internal error (23).
        throw std::length_error("vector<T> too long");
    }
    return {records, count};
}

}  // namespace dmx
