#include "params/GenParam.h"

#include "params/PMPGenParamException.h"

namespace dmx {

GenParam::GenParam(std::string_view name, uint32_t kind, Scalar scalar, std::span<const uint8_t> bytes)
    : nameView(name.substr(0, maxNameLength)),
      kindValue(kind),
      scalar(scalar),
      bytes(kind == Bytes && !bytes.empty() ? bytes : std::span<const uint8_t>()) {}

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

int32_t GenParam::asInt() const {
    requireKind(Int);
    return scalar.intValue;
}

double GenParam::asDouble() const {
    requireKind(Double);
    return scalar.doubleValue;
}

std::span<const uint8_t> GenParam::asBytes() const {
    requireKind(Bytes);
    return bytes;
}

void GenParam::requireKind(Kind expected) const {
    if (kindValue != expected) {
        throw PMPGenParamException(PMPGenParamException::WRONG_KIND);
    }
}

}  // namespace dmx
