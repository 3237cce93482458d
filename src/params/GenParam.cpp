#include "params/GenParam.h"

#include <cstring>
#include <stdexcept>

#include "params/PMPGenParamException.h"

namespace dmx {

GenParam::GenParam(std::string_view name, Kind kind)
    : record{}, nameString(name.substr(0, sizeof record.name)) {
    std::memcpy(record.name, nameString.data(), nameString.size());
    record.kind = kind;
}

template <typename Value>
GenParam GenParam::withValue(std::string_view name, Kind kind, Value value) {
    GenParam param(name, kind);
    param.storeValue(value);
    return param;
}

GenParam GenParam::ofShort(std::string_view name, int16_t value) {
    return withValue(name, Short, value);
}

GenParam GenParam::ofLong(std::string_view name, int32_t value) {
    return withValue(name, Long, value);
}

GenParam GenParam::ofInt(std::string_view name, int32_t value) {
    return withValue(name, Int, value);
}

GenParam GenParam::ofDouble(std::string_view name, double value) {
    return withValue(name, Double, value);
}

GenParam GenParam::ofBytes(std::string_view name, std::string_view value) {
    // The record's size field is 32 bits wide.
    if (static_cast<uint32_t>(value.size()) != value.size()) {
        throw std::length_error("string too long");
    }
    GenParam param(name, Bytes);
    param.bytes.assign(value.begin(), value.end());
    param.pointAtOwnBytes();
    return param;
}

GenParam::GenParam(const GenParamRecord& hostRecord) : record(hostRecord) {
    const void* terminator = std::memchr(record.name, 0, sizeof record.name);
    const size_t nameLength = terminator != nullptr
                                  ? static_cast<size_t>(static_cast<const char*>(terminator) - record.name)
                                  : sizeof record.name;
    nameString.assign(record.name, nameLength);
    std::memset(record.name + nameLength, 0, sizeof record.name - nameLength);
    if (record.kind != Bytes) {
        return;
    }
    const uint8_t* hostBytes = nullptr;
    std::memcpy(&hostBytes, &record.value, sizeof hostBytes);
    if (record.size > 0) {
        if (hostBytes == nullptr) {
            throw PMPGenParamException(PMPGenParamException::WRONG_KIND);
        }
        bytes.assign(hostBytes, hostBytes + record.size);
    }
    pointAtOwnBytes();
}

GenParam::GenParam(const GenParam& other)
    : record(other.record), nameString(other.nameString), bytes(other.bytes) {
    if (record.kind == Bytes) {
        pointAtOwnBytes();
    }
}

int32_t GenParam::asInt() const {
    return loadValue<int32_t>(Int);
}

double GenParam::asDouble() const {
    return loadValue<double>(Double);
}

std::span<const uint8_t> GenParam::asBytes() const {
    requireKind(Bytes);
    return bytes;
}

template <typename Value>
void GenParam::storeValue(Value value) {
    static_assert(sizeof value <= sizeof record.value);
    std::memcpy(&record.value, &value, sizeof value);
}

template <typename Value>
Value GenParam::loadValue(Kind expected) const {
    requireKind(expected);
    Value value;
    std::memcpy(&value, &record.value, sizeof value);
    return value;
}

void GenParam::requireKind(Kind expected) const {
    if (record.kind != expected) {
        throw PMPGenParamException(PMPGenParamException::WRONG_KIND);
    }
}

void GenParam::pointAtOwnBytes() {
    const uint8_t* own = bytes.empty() ? nullptr : bytes.data();
    std::memset(&record.value, 0, sizeof record.value);
    std::memcpy(&record.value, &own, sizeof own);
    record.size = static_cast<uint32_t>(bytes.size());
}

}  // namespace dmx
