#include "plugin/GenParamRecords.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace dmx {
namespace {

// Grown as records are read, so a count the host got wrong costs no large allocation up front.
constexpr size_t initialReserve = 32;

}  // namespace

GenParamList paramListFromRecords(const GenParamRecord* records, uint32_t count) {
    GenParamList list;
    if (count == 0) {
        return list;
    }
    const uint64_t byteCount = uint64_t{count} * sizeof(GenParamRecord);
    const uint64_t start = reinterpret_cast<uintptr_t>(records);
    if (count > maxParamCount || byteCount > UINTPTR_MAX - start) {
        throw std::length_error("vector<T> too long");
    }
    list.reserve(std::min<size_t>(count, initialReserve));
    for (uint32_t index = 0; index < count; ++index) {
        list.push_back(std::make_unique<GenParam>(records[index]));
    }
    return list;
}

}  // namespace dmx
