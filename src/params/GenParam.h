#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/ByteVector.h"
#include "corvane_pmp.h"

namespace dmx {

// One named generation parameter: a copy of the host's record plus the storage its Bytes pointer
// refers to. A GenParam never points at memory it does not own, so copies are deep.
class GenParam {
  public:
    enum Kind : GenParamKind {
        Short = PMP_KIND_SHORT,
        Long = PMP_KIND_LONG,
        Int = PMP_KIND_INT,
        Double = PMP_KIND_DOUBLE,
        Bytes = PMP_KIND_BYTES,
    };

    static GenParam ofShort(std::string_view name, int16_t value);
    static GenParam ofLong(std::string_view name, int32_t value);
    static GenParam ofInt(std::string_view name, int32_t value);
    static GenParam ofDouble(std::string_view name, double value);
    static GenParam ofBytes(std::string_view name, std::string_view value);

    // Reads the name only within its 256 bytes, up to the first NUL if there is one, and copies
    // the size bytes a Bytes record points at. A Bytes record with a size but no pointer is
    // rejected as a wrongly kinded value.
    explicit GenParam(const GenParamRecord& hostRecord);

    GenParam(const GenParam& other);
    GenParam& operator=(const GenParam&) = delete;
    ~GenParam() = default;

    const std::string& name() const { return nameString; }
    GenParamKind kind() const { return record.kind; }
    const GenParamRecord& hostRecord() const { return record; }

    // Each throws PMPGenParamException WRONG_KIND when the kind differs; kinds are never converted.
    int32_t asInt() const;
    double asDouble() const;
    std::span<const uint8_t> asBytes() const;

  private:
    GenParam(std::string_view name, Kind kind);

    template <typename Value>
    static GenParam withValue(std::string_view name, Kind kind, Value value);
    template <typename Value>
    void storeValue(Value value);
    template <typename Value>
    Value loadValue(Kind expected) const;
    void requireKind(Kind expected) const;
    // Points the record's value at bytes (null when empty) and sets its size.
    void pointAtOwnBytes();

    GenParamRecord record;
    std::string nameString;
    ByteVector bytes;
};

}  // namespace dmx
