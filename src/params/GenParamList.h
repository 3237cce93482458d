#pragma once

#include <cstddef>
#include <cstdint>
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
    GenParam operator[](uint32_t index) const;
    // The index of the first record named exactly (same length, same bytes) as each name, in one
    // pass over the records: first[slot] for names[slot], size() where no record has the name;
    // first has names.size() slots (names in slots beyond first are not looked for).
    void firstOfEach(const NameSet& names, std::span<uint32_t> first) const;

  private:
    const unsigned char* recordAt(uint32_t index) const {
        return records + size_t{index} * Layout::recordSize;
    }

    const unsigned char* records = nullptr;
    uint32_t count = 0;
};

}  // namespace dmx
