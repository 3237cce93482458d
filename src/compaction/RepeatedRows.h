#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "compaction/EncodationStates.h"

// How the encodation search finds that it repeats itself within a run of bytes of one kind, and
// copies the repeats instead of searching them. Called every repeatPeriod positions, not every
// byte: built for size (src/CMakeLists.txt).
namespace dmx::encodation {

// The period after which a run of bytes of one kind can repeat the search: digit pairs take 2
// bytes, triplets 3 values, EDIFACT groups 4.
constexpr size_t repeatPeriod = 12;

// The rows of two consecutive positions, the second at position. Without initialisers but for
// position, so that a search sets up nothing it may not use.
struct RowPair {
    Row before;
    Row now;
    size_t position = 0;  // of now; 0: none yet
};

// Within a run of bytes of one kind every step of the search is the same function of the two rows
// before it. So when before and now, the rows of positions i - 1 and i, are those of repeatPeriod
// positions earlier (earlier, which this call compared the last time) plus one constant, each later
// position of the run repeats the one repeatPeriod earlier, plus that constant, with the same
// decisions: whole periods are copied into decisions (index: position) instead of searched, up to
// the end of the run and short of the last rows, which the endings read; before and now become the
// rows of the position reached. Returns that position, i itself when nothing repeats.
size_t skipRepeats(size_t i, Row& before, Row& now, RowPair& earlier, std::span<const uint8_t> message,
                   const ByteProfiles& profiles, std::span<Decisions> decisions);

// Whether skipRepeats at position i may find a repeat: only when the byte before i is of the kind
// of the first byte it compares. Tested in line, as most calls end there.
inline bool mayRepeat(size_t i, std::span<const uint8_t> message, const ByteProfiles& profiles) {
    return i > repeatPeriod + 1 &&
           profiles[message[i - 1]].kind == profiles[message[i - repeatPeriod - 1]].kind;
}

}  // namespace dmx::encodation
