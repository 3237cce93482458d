#include "plugin/GenParamRecords.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>

#include "params/PMPGenParamException.h"

namespace dmx {
namespace {

// Grown as records are read, so a count the host got wrong costs no large allocation up front.
constexpr size_t initialReserve = 32;

static_assert(GenParam::Short == PMP_KIND_SHORT && GenParam::Long == PMP_KIND_LONG &&
              GenParam::Int == PMP_KIND_INT && GenParam::Double == PMP_KIND_DOUBLE &&
              GenParam::Bytes == PMP_KIND_BYTES);
static_assert(GenParam::maxNameLength == sizeof GenParamRecord{}.name);

GenParam::Scalar scalarOf(const GenParamRecord& record) {
    GenParam::Scalar scalar{};
    switch (record.kind) {
        case PMP_KIND_SHORT:
            scalar.shortValue = record.value.shortValue;
            break;
        case PMP_KIND_LONG:
            scalar.longValue = record.value.longValue;
            break;
        case PMP_KIND_INT:
            scalar.intValue = record.value.intValue;
            break;
        case PMP_KIND_DOUBLE:
            scalar.doubleValue = record.value.doubleValue;
            break;
        default:
            break;
    }
    return scalar;
}

std::span<const uint8_t> bytesOf(const GenParamRecord& record) {
    if (record.kind != PMP_KIND_BYTES || record.size == 0) {
        return {};
    }
    const uint8_t* hostBytes = nullptr;
    std::memcpy(&hostBytes, &record.value, sizeof hostBytes);
    if (hostBytes == nullptr) {
        throw PMPGenParamException(PMPGenParamException::WRONG_KIND);
    }
    return {hostBytes, record.size};
}

}  // namespace

GenParam paramFromRecord(const GenParamRecord& record) {
    const void* terminator = std::memchr(record.name, 0, sizeof record.name);
    const size_t nameLength = terminator != nullptr
                                  ? static_cast<size_t>(static_cast<const char*>(terminator) - record.name)
                                  : sizeof record.name;
    return {std::string_view(record.name, nameLength), record.kind, scalarOf(record), bytesOf(record)};
}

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
        list.push_back(std::make_unique<GenParam>(paramFromRecord(records[index])));
    }
    return list;
}

}  // namespace dmx
