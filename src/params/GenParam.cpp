#include "params/GenParam.h"

#include <cstring>

#include "params/PMPGenParamException.h"

namespace dmx {

GenParam GenParam::ofShort(std::string_view name, int16_t value) {
    return {name, Short, Scalar{.shortValue = value}, {}};
}

GenParam GenParam::ofLong(std::string_view name, int32_t value) {
    return {name, Long, Scalar{.longValue = value}, {}};
}

GenParam GenParam::ofInt(std::string_view name, int32_t value) {
    return {name, Int, Scalar{.intValue = value}, {}};
}

GenParam GenParam::ofDouble(std::string_view name, double value) {
    return {name, Double, Scalar{.doubleValue = value}, {}};
}

GenParam GenParam::ofBytes(std::string_view name, std::string_view value) {
    const auto* data = reinterpret_cast<const uint8_t*>(value.data());
    return {name, Bytes, Scalar{}, {data, value.size()}};
}

std::string_view GenParam::measuredName() const {
    const void* terminator = std::memchr(nameData, 0, maxNameLength);
    return {nameData, terminator != nullptr
                          ? static_cast<size_t>(static_cast<const char*>(terminator) - nameData)
                          : maxNameLength};
}

void GenParam::throwWrongKind() {
    throw PMPGenParamException(PMPGenParamException::WRONG_KIND);
}

}  // namespace dmx
