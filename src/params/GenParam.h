#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/ByteVector.h"

namespace dmx {

// One named generation parameter with its own copy of the name and of any bytes, so copies are
// deep. The kind numbers are those of the host's records.
class GenParam {
  public:
    enum Kind : uint32_t {
        Short = 2,
        Long = 3,
        Int = 7,
        Double = 9,
        Bytes = 11,
    };

    // A scalar value, in the member its kind names.
    union Scalar {
        int16_t shortValue;
        int32_t longValue;
        int32_t intValue;
        double doubleValue;
    };

    // The longest name a parameter keeps: a longer one is cut to this many bytes.
    static constexpr size_t maxNameLength = 256;

    static GenParam ofShort(std::string_view name, int16_t value);
    static GenParam ofLong(std::string_view name, int32_t value);
    static GenParam ofInt(std::string_view name, int32_t value);
    static GenParam ofDouble(std::string_view name, double value);
    static GenParam ofBytes(std::string_view name, std::string_view value);
    // A parameter of any kind number, as a host may send it: the scalar for a scalar kind, the
    // bytes for Bytes (copied); a kind no reader accepts is kept and read as no value.
    GenParam(std::string_view name, uint32_t kind, Scalar scalar, std::span<const uint8_t> bytes);

    GenParam(const GenParam& other) = default;
    GenParam(GenParam&& other) = default;
    GenParam& operator=(const GenParam&) = delete;
    ~GenParam() = default;

    const std::string& name() const { return nameString; }
    uint32_t kind() const { return kindValue; }
    // The scalar as stored, whatever the kind; the readers below check the kind.
    const Scalar& scalarValue() const { return scalar; }

    // Each throws PMPGenParamException WRONG_KIND when the kind differs; kinds are never converted.
    int32_t asInt() const;
    double asDouble() const;
    std::span<const uint8_t> asBytes() const;

  private:
    void requireKind(Kind expected) const;

    std::string nameString;
    uint32_t kindValue;
    Scalar scalar;
    ByteVector bytes;
};

}  // namespace dmx
