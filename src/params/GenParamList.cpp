#include "params/GenParamList.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#include "params/PMPGenParamException.h"

namespace dmx {
namespace {

using Layout = GenParamList::Layout;

// A value of type Field from the bytes at offset. The records are read this way, as the host wrote
// them, so no object of the host's record type is needed here.
template <typename Field>
Field fieldAt(const unsigned char* bytes, size_t offset) {
    Field field;
    std::memcpy(&field, bytes + offset, sizeof field);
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

// Whether a name field holds exactly name, a name of a NameSet (no NUL, at most a field long): the
// same bytes, then a NUL or the end of the field. A word at a time, the last word overlapping the
// one before it instead of reading past the name.
bool holds(const unsigned char* field, std::string_view name) {
    const size_t length = name.size();
    if (length < Layout::nameSize && field[length] != 0) {
        return false;
    }
    const auto* text = reinterpret_cast<const unsigned char*>(name.data());
    if (length >= sizeof(uint64_t)) {
        for (size_t at = 0; at + sizeof(uint64_t) < length; at += sizeof(uint64_t)) {
            if (fieldAt<uint64_t>(field, at) != fieldAt<uint64_t>(text, at)) {
                return false;
            }
        }
        return fieldAt<uint64_t>(field, length - sizeof(uint64_t)) ==
               fieldAt<uint64_t>(text, length - sizeof(uint64_t));
    }
    if (length >= sizeof(uint32_t)) {
        return fieldAt<uint32_t>(field, 0) == fieldAt<uint32_t>(text, 0) &&
               fieldAt<uint32_t>(field, length - sizeof(uint32_t)) ==
                   fieldAt<uint32_t>(text, length - sizeof(uint32_t));
    }
    return std::equal(text, text + length, field);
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
    const unsigned char* record = recordAt(index);
    const uint32_t kind = kindOf(record);
    return {GenParam::NameField{reinterpret_cast<const char*>(record + Layout::nameOffset)}, kind,
            scalarOf(record, kind), kind == GenParam::Bytes ? bytesOf(record) : std::span<const uint8_t>()};
}

void GenParamList::firstOfEach(const NameSet& names, std::span<uint32_t> first) const {
    std::fill(first.begin(), first.end(), count);
    // Only slots that first holds are looked for, so a shorter first is never written past.
    uint32_t missing =
        names.matchableSlots() & (first.size() < NameSet::capacity ? (1u << first.size()) - 1 : ~0u);
    for (uint32_t index = 0; index < count && missing != 0; ++index) {
        const unsigned char* field = recordAt(index) + Layout::nameOffset;
        for (uint32_t candidates = names.slotsStartingWith(field[0]) & missing; candidates != 0;
             candidates &= candidates - 1) {
            const auto slot = static_cast<size_t>(std::countr_zero(candidates));
            if (holds(field, names[slot])) {
                first[slot] = index;
                missing &= ~(1u << slot);
            }
        }
    }
}

}  // namespace dmx
