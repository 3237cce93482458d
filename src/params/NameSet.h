#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "params/GenParam.h"

namespace dmx {

// A few parameter names looked for together, indexed by their first byte: one pass over a
// request's records then compares each record only with the names that start as its name does,
// which is none for nearly every record. The names are views on text that outlives the set.
class NameSet {
  public:
    static constexpr size_t capacity = 32;

    constexpr NameSet() = default;
    // The names in slots 0, 1, ...; at most capacity of them.
    constexpr NameSet(std::initializer_list<std::string_view> names) {
        size_t slot = 0;
        for (const std::string_view name : names) {
            assign(slot++, name);
        }
    }

    // Puts name into slot (below capacity), which must be empty. A name longer than a record's name
    // field, or one with a NUL of its own, is kept but indexed under no byte: it equals no record's
    // name, which ends at its first NUL.
    constexpr void assign(size_t slot, std::string_view name) {
        names[slot] = name;
        count = slot + 1 > count ? slot + 1 : count;
        // std::find, not string_view::find: no library call when a registry is filled.
        if (name.size() <= GenParam::maxNameLength &&
            std::find(name.begin(), name.end(), '\0') == name.end()) {
            // An empty name starts with the NUL that ends an empty record name.
            const auto start =
                name.empty() ? size_t{0} : static_cast<size_t>(static_cast<unsigned char>(name[0]));
            slotsByStart[start] |= 1u << slot;
            indexed |= 1u << slot;
        }
    }

    // One past the highest slot assigned.
    constexpr size_t size() const { return count; }
    constexpr std::string_view operator[](size_t slot) const { return names[slot]; }
    // The slots, as bits, whose names start with byte.
    constexpr uint32_t slotsStartingWith(unsigned char byte) const { return slotsByStart[byte]; }
    // The slots, as bits, whose names some record may hold.
    constexpr uint32_t matchableSlots() const { return indexed; }

  private:
    std::array<std::string_view, capacity> names{};
    std::array<uint32_t, 256> slotsByStart{};
    size_t count = 0;
    uint32_t indexed = 0;
};

}  // namespace dmx
