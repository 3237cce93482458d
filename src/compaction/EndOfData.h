#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "compaction/EncodationStates.h"
#include "compaction/OneSchemeRuns.h"

namespace dmx::encodation {

// Where the search may end: a state at the end of the message, or a C40, Text, X12 or EDIFACT
// state before its last bytes, which follow in ASCII (asciiTail), with or without an unlatch.
struct Ending {
    size_t position = 0;
    uint8_t state = AsciiPlain;
    bool asciiTail = false;
    bool impliedUnlatch = false;
    int32_t dataLength = 0;
};

// What the search keeps of the last positions of the message for its endings; index k is
// position length - k.
struct MessageEnd {
    static constexpr size_t rowCount = 5;
    size_t length = 0;
    // Not initialised: the search writes the rows of positions up to length from the end.
    std::array<Row, rowCount> rows;
    // The ASCII codewords of the bytes from length - k on, where all of them may be ASCII.
    static constexpr int32_t noTail = -1;  // some of the bytes may not be ASCII
    std::array<int32_t, rowCount> asciiTails{};
    // The schemes latched to at length - k.
    std::array<uint8_t, rowCount> latched{};
};

// Fills end.asciiTails: the ASCII codewords of the message's last bytes, where all of them may be
// ASCII.
void fillAsciiTails(std::span<const uint8_t> message, const SchemeCharacters& characters,
                    const SchemeRestriction& restriction, MessageEnd& end);

// What no ending goes below in any symbol.
struct EndingBounds {
    // No ending fits a symbol of smaller data capacity than this: such symbols need no look.
    int32_t capacity;
    // No ending has fewer data codewords.
    int32_t length;
};
EndingBounds endingBounds(const MessageEnd& end);

// The ending with the fewest codewords in a symbol of that data capacity; nothing when none fits.
// With pads, two values pending in C40 or Text may end the data wherever the symbol ends: the
// padding value closes their triplet and the unlatch follows where two codewords or more remain.
// The first ending as short as bounds.length ends the look, as no later one can be shorter.
std::optional<Ending> bestEnding(const MessageEnd& end, int32_t capacity, bool pads,
                                 const EndingBounds& bounds);

}  // namespace dmx::encodation
