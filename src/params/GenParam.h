#pragma once

#include <algorithm>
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
    GenParam(std::string_view name, uint32_t kind, Scalar scalar, std::span<const uint8_t> bytes)
        : GenParam(name.data(), std::min(name.size(), maxNameLength), kind, scalar, bytes) {}

    // The name field of a host record: the name is up to its first NUL within maxNameLength bytes,
    // measured only when it is asked for (the encoder finds its parameters by name and never asks
    // again).
    struct NameField {
        const char* bytes;
    };
    GenParam(NameField name, uint32_t kind, Scalar scalar, std::span<const uint8_t> bytes)
        : GenParam(name.bytes, unmeasured, kind, scalar, bytes) {}

    std::string_view name() const {
        return nameLength != unmeasured ? std::string_view(nameData, nameLength) : measuredName();
    }
    uint32_t kind() const { return kindValue; }

    // Each throws PMPGenParamException WRONG_KIND when the kind differs; kinds are never converted.
    int32_t asInt() const {
        requireKind(Int);
        return scalar.intValue;
    }
    double asDouble() const {
        requireKind(Double);
        return scalar.doubleValue;
    }
    std::span<const uint8_t> asBytes() const {
        requireKind(Bytes);
        return bytes;
    }

  private:
    static constexpr size_t unmeasured = SIZE_MAX;

    GenParam(const char* nameData, size_t nameLength, uint32_t kind, Scalar scalar,
             std::span<const uint8_t> bytes)
        : nameData(nameData),
          nameLength(nameLength),
          kindValue(kind),
          scalar(scalar),
          bytes(kind == Bytes && !bytes.empty() ? bytes : std::span<const uint8_t>()) {}

    std::string_view measuredName() const;
    void requireKind(Kind expected) const {
        if (kindValue != expected) {
            throwWrongKind();
        }
    }
    [[noreturn]] static void throwWrongKind();

    const char* nameData;
    size_t nameLength;
    uint32_t kindValue;
    Scalar scalar;
    std::span<const uint8_t> bytes;
};

}  // namespace dmx
