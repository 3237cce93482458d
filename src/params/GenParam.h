#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace dmx {

// One named generation parameter, a small value read from a host record or from a registry's
// table. It owns nothing: the name and any bytes are those it was made from, which outlive it (the
// host's records for the length of one encode, the tables for the whole process). The kind numbers
// are those of the host's records.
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

    // The longest name a parameter has: a longer one is cut to this many bytes.
    static constexpr size_t maxNameLength = 256;

    static GenParam ofShort(std::string_view name, int16_t value);
    static GenParam ofLong(std::string_view name, int32_t value);
    static GenParam ofInt(std::string_view name, int32_t value);
    static GenParam ofDouble(std::string_view name, double value);
    static GenParam ofBytes(std::string_view name, std::string_view value);
    // A parameter of any kind number, as a host may send it: the scalar for a scalar kind, the
    // bytes for Bytes (empty bytes as no pointer at all); a kind no reader accepts is kept and read
    // as no value.
    GenParam(std::string_view name, uint32_t kind, Scalar scalar, std::span<const uint8_t> bytes);

    std::string_view name() const { return nameView; }
    uint32_t kind() const { return kindValue; }

    // Each throws PMPGenParamException WRONG_KIND when the kind differs; kinds are never converted.
    int32_t asInt() const;
    double asDouble() const;
    std::span<const uint8_t> asBytes() const;

  private:
    void requireKind(Kind expected) const;

    std::string_view nameView;
    uint32_t kindValue;
    Scalar scalar;
    std::span<const uint8_t> bytes;
};

}  // namespace dmx
