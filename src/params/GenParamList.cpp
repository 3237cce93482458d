#include "params/GenParamList.h"

#include <cstring>
#include <span>

#include "params/PMPGenParamException.h"

namespace dmx {
namespace {

using Layout = GenParamList::Layout;

// The fields are read byte-wise, as the host wrote them, so no object of the host's record type is
// needed here.
template <typename Field>
Field fieldAt(const unsigned char* record, size_t offset) {
    Field field;
    std::memcpy(&field, record + offset, sizeof field);
    return field;
}

uint32_t kindOf(const unsigned char* record) {
    return fieldAt<uint32_t>(record, Layout::kindOffset);
}

// The scalar of a scalar kind, zero for any other.
GenParam::Scalar scalarOf(const unsigned char* record, uint32_t kind) {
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

uint32_t sizeOf(const unsigned char* record) {
    return fieldAt<uint32_t>(record, Layout::sizeOffset);
}

// The bytes of a Bytes record; a size of 0 reads no pointer.
std::span<const uint8_t> bytesOf(const unsigned char* record) {
    const uint32_t size = sizeOf(record);
    if (size == 0) {
        return {};
    }
    return {fieldAt<const uint8_t*>(record, Layout::valueOffset), size};
}

}  // namespace

GenParamList::GenParamList(const void* records, uint32_t count)
    : records(static_cast<const unsigned char*>(records)), count(count) {
    for (uint32_t index = 0; index < count; ++index) {
        const unsigned char* record = recordAt(index);
        if (kindOf(record) == GenParam::Bytes && sizeOf(record) > 0 &&
            fieldAt<const uint8_t*>(record, Layout::valueOffset) == nullptr) {
            throw PMPGenParamException(PMPGenParamException::WRONG_KIND);
        }
    }
}

GenParam GenParamList::operator[](uint32_t index) const {
    const unsigned char* name = recordAt(index) + Layout::nameOffset;
    const void* terminator = std::memchr(name, 0, Layout::nameSize);
    return read(index, terminator != nullptr
                           ? static_cast<size_t>(static_cast<const unsigned char*>(terminator) - name)
                           : Layout::nameSize);
}

bool GenParamList::isNamed(uint32_t index, std::string_view name) const {
    const auto* field = reinterpret_cast<const char*>(recordAt(index) + Layout::nameOffset);
    const size_t length = name.size();
    if (length == 0) {
        return field[0] == '\0';
    }
    // The first byte settles nearly every comparison with the usual names, the byte after the
    // length most of the rest. A name with a NUL of its own equals no record's name, which ends at
    // its first NUL.
    if (length > Layout::nameSize || field[0] != name[0] ||
        (length < Layout::nameSize && field[length] != '\0')) {
        return false;
    }
    return std::memcmp(field, name.data(), length) == 0 && name.find('\0') == std::string_view::npos;
}

std::optional<GenParam> GenParamList::first(std::string_view name) const {
    for (uint32_t index = 0; index < count; ++index) {
        if (isNamed(index, name)) {
            return read(index, name.size());
        }
    }
    return std::nullopt;
}

GenParam GenParamList::read(uint32_t index, size_t nameLength) const {
    const unsigned char* record = recordAt(index);
    const uint32_t kind = kindOf(record);
    const std::string_view name(reinterpret_cast<const char*>(record + Layout::nameOffset), nameLength);
    return {name, kind, scalarOf(record, kind),
            kind == GenParam::Bytes ? bytesOf(record) : std::span<const uint8_t>()};
}

}  // namespace dmx
