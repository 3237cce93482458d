#include "params/GenParamList.h"

#include <algorithm>
#include <bit>

#include "params/PMPGenParamException.h"

namespace dmx {

// Whether a name field holds exactly name, a name of a NameSet (no NUL, at most a field long): the
// same bytes, then a NUL or the end of the field. A word at a time, the last word overlapping the
// one before it instead of reading past the name.
bool GenParamList::holds(const unsigned char* field, std::string_view name) {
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

uint32_t GenParamList::firstOfEach(const NameSet& names, std::span<uint32_t> first) const {
    std::fill(first.begin(), first.end(), count);
    // Only slots that first holds are looked for, so a shorter first is never written past.
    const uint32_t wanted =
        names.matchableSlots() & (first.size() < NameSet::capacity ? (1u << first.size()) - 1 : ~0u);
    uint32_t missing = wanted;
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
    return wanted & ~missing;
}

}  // namespace dmx
