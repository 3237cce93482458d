#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "compaction/SchemeCharacters.h"

// The states of the encodation search and what it keeps of them per position.
namespace dmx::encodation {

// The encodation states a position can be in. ASCII has three: the EDIFACT rule that a group of
// three codewords only begins when three remain needs to know, for an unlatch from EDIFACT
// shortly before the end, how many codewords ago that group began.
enum State : uint8_t {
    AsciiPlain,            // no EDIFACT group began in the last two codewords
    AsciiOneAfterEdifact,  // an EDIFACT group began one codeword ago (its unlatch)
    AsciiTwoAfterEdifact,  // two codewords ago
    C40Pending0,           // C40 with 0, 1 or 2 values of an unfinished triplet
    C40Pending1,
    C40Pending2,
    TextPending0,
    TextPending1,
    TextPending2,
    X12Pending0,
    X12Pending1,
    X12Pending2,
    EdifactPending0,  // EDIFACT with 0 to 3 values of an unfinished group of four
    EdifactPending1,
    EdifactPending2,
    EdifactPending3,
    Base256Run,
    stateCount
};

// How an ASCII state was reached, with the state it came from, in one byte.
enum Edge : uint8_t { start = 0, oneByte = 1, digitPair = 2, samePosition = 3 };
constexpr int edgeShift = 6;
constexpr uint8_t predecessorMask = 0x1F;
static_assert(stateCount <= predecessorMask + 1);

constexpr uint8_t edgeFrom(uint8_t state, Edge edge) {
    return static_cast<uint8_t>(state | edge << edgeShift);
}

// What the search decided at one position, for the way back. The states of C40, Text, X12,
// EDIFACT and Base 256 continue from the previous position (their predecessor follows from the
// byte) unless they were entered here by a latch.
// Without initialisers, so that the fixed storage of a search costs nothing to set up: every
// position is written before it is read.
struct Decisions {
    uint8_t asciiPlainFrom;
    uint8_t asciiTwoAfterFrom;
    uint8_t latchSource;  // the ASCII state the latches here came from
    uint8_t latched;      // bitOf each scheme whose first state was entered here
};
constexpr Decisions startDecisions = {edgeFrom(AsciiPlain, start), edgeFrom(AsciiPlain, start), AsciiPlain,
                                      0};

constexpr int32_t unreachable = std::numeric_limits<int32_t>::max() / 4;
// A Base 256 field of this many bytes or more needs a length field of two bytes.
constexpr int32_t longBase256Run = 250;

// The cheapest codeword count of each state at one position.
struct Row {
    std::array<int32_t, stateCount> cost;
    // The bytes in the Base 256 field so far. Of two ways to the Base 256 state at the same cost
    // a field that has paid its second length byte (250 bytes or more) is kept, since the field
    // 0 to the end of the symbol can give that byte back; of two fields that have not, the
    // shorter, which reaches the second length byte later if at all.
    int32_t run;
};

constexpr uint8_t bitOf(Scheme scheme) {
    return schemeBit(scheme);
}
constexpr uint8_t asciiBit = bitOf(Scheme::Ascii);

constexpr Scheme schemeOf(uint8_t state) {
    if (state <= AsciiTwoAfterEdifact) {
        return Scheme::Ascii;
    }
    if (state <= C40Pending2) {
        return Scheme::C40;
    }
    if (state <= TextPending2) {
        return Scheme::Text;
    }
    if (state <= X12Pending2) {
        return Scheme::X12;
    }
    return state <= EdifactPending3 ? Scheme::Edifact : Scheme::Base256;
}

// The state a scheme is entered in by its latch.
constexpr uint8_t firstStateOf(Scheme scheme) {
    switch (scheme) {
        case Scheme::C40:
            return C40Pending0;
        case Scheme::Text:
            return TextPending0;
        case Scheme::X12:
            return X12Pending0;
        case Scheme::Edifact:
            return EdifactPending0;
        case Scheme::Base256:
            return Base256Run;
        case Scheme::Ascii:
            break;
    }
    return AsciiPlain;
}

// What the search needs to know of one byte value, looked up once a byte.
struct ByteProfile {
    uint8_t asciiLength;
    std::array<uint8_t, 3> tripletValues;  // C40, Text, X12; 0: not carried
    bool edifact;
    bool base256;
    bool digit;
    // Equal for bytes whose profiles are equal, which the search treats alike.
    uint16_t kind;
};
using ByteProfiles = std::array<ByteProfile, 256>;
// The bit of ByteProfile::kind that tells a digit.
constexpr uint16_t digitKind = 1 << 12;

// The profiles outside or in GS1 mode, built on first use.
const ByteProfiles& profilesFor(const SchemeCharacters& characters);

}  // namespace dmx::encodation
