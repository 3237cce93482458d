#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "params/GenParam.h"
#include "params/NameSet.h"

namespace dmx {

// A request's parameters, read where the host's records lie: nothing is copied, and a parameter
// is read from its record only when it is asked for. The host's order; duplicates all stay. The
// records must outlive the list (they do: the host owns them for the whole encode call).
class GenParamList {
  public:
    // Where the fields of one host record lie, the same on every platform; the plug-in boundary
    // checks these against the host's header.
    struct Layout {
        static constexpr size_t recordSize = 280;
        static constexpr size_t nameOffset = 0;
        static constexpr size_t nameSize = GenParam::maxNameLength;
        static constexpr size_t kindOffset = 256;
        static constexpr size_t valueOffset = 264;
        static constexpr size_t sizeOffset = 272;
    };

    // No parameters.
    GenParamList() = default;
    // The count records of the host's layout that start at records. Every record is checked here,
    // before any is read by name: a Bytes record with a size but no pointer throws
    // PMPGenParamException WRONG_KIND, whatever its name.
    GenParamList(const void* records, uint32_t count);

    uint32_t size() const { return count; }
    // The parameter of record index, which must be below size(). Its name is read only within the
    // record's 256 bytes, up to the first NUL if there is one.
    GenParam operator[](uint32_t index) const {
        const unsigned char* record = recordAt(index);
        const uint32_t kind = kindOf(record);
        return {GenParam::NameField{reinterpret_cast<const char*>(record + Layout::nameOffset)}, kind,
                scalarOf(record, kind),
                kind == GenParam::Bytes ? bytesOf(record) : std::span<const uint8_t>()};
    }
    // The index of the first record named exactly (same length, same bytes) as each name, in one
    // pass over the records: first[slot] for names[slot], size() where no record has the name;
    // first has names.size() slots (names in slots beyond first are not looked for). Returns the
    // slots found, as bits.
    uint32_t firstOfEach(const NameSet& names, std::span<uint32_t> first) const;

  private:
    // A value of type Field from the bytes at offset. The records are read this way, as the host
    // wrote them, so no object of the host's record type is needed here.
    template <typename Field>
    static Field fieldAt(const unsigned char* bytes, size_t offset) {
        Field field;
        std::memcpy(&field, bytes + offset, sizeof field);
        return field;
    }
    static uint32_t kindOf(const unsigned char* record) {
        return fieldAt<uint32_t>(record, Layout::kindOffset);
    }
    static uint32_t sizeOf(const unsigned char* record) {
        return fieldAt<uint32_t>(record, Layout::sizeOffset);
    }
    // The scalar of a scalar kind, zero for any other.
    static GenParam::Scalar scalarOf(const unsigned char* record, uint32_t kind) {
        GenParam::Scalar scalar{};
        switch (kind) {
            case GenParam::Short:
                scalar.shortValue = fieldAt<int16_t>(record, Layout::valueOffset);
                break;
            case GenParam::Long:
                scalar.longValue = fieldAt<int32_t>(record, Layout::valueOffset);
                break;
            case GenParam::Int:
                scalar.intValue = fieldAt<int32_t>(record, Layout::valueOffset);
                break;
            case GenParam::Double:
                scalar.doubleValue = fieldAt<double>(record, Layout::valueOffset);
                break;
            default:
                break;
        }
        return scalar;
    }
    // The bytes of a Bytes record; a size of 0 reads no pointer.
    static std::span<const uint8_t> bytesOf(const unsigned char* record) {
        const uint32_t size = sizeOf(record);
        if (size == 0) {
            return {};
        }
        return {fieldAt<const uint8_t*>(record, Layout::valueOffset), size};
    }
    static bool holds(const unsigned char* field, std::string_view name);

    const unsigned char* recordAt(uint32_t index) const {
        return records + size_t{index} * Layout::recordSize;
    }

    const unsigned char* records = nullptr;
    uint32_t count = 0;
};

}  // namespace dmx
