#include "compaction/PlanWalk.h"

#include <array>

namespace dmx::encodation {

namespace {

// The pending count of a triplet before a byte of 1 to 4 values that left the given one, at
// [values][pending]; rows of four, so that an entry is found with one scaled index.
constexpr std::array<std::array<uint8_t, 4>, 5> pendingBefore = [] {
    std::array<std::array<uint8_t, 4>, 5> before{};
    for (size_t values = 1; values < before.size(); ++values) {
        for (size_t pending = 0; pending < 3; ++pending) {
            before[values][pending] = static_cast<uint8_t>((pending + 3 - values % 3) % 3);
        }
    }
    return before;
}();

constexpr uint8_t plainByte = edgeFrom(AsciiPlain, oneByte);
constexpr uint8_t plainPair = edgeFrom(AsciiPlain, digitPair);

// A state at a position of the walk.
struct Place {
    size_t position;
    uint8_t state;
};

// Walks back over the decisions one run of a scheme at a time: each run from the place it ends at
// to the place it was entered from, in a loop of its scheme's own. ASCII follows the decision of
// each position; the other schemes continue from the previous position unless their first state
// was latched to there, so their loops only test for that latch.
class Walk {
  public:
    Walk(std::span<const Decisions> decisions, std::span<const uint8_t> message, const ByteProfiles& profiles)
        : decisions(decisions), message(message), profiles(profiles) {}

    // Moves at back to where the ASCII run ending there was entered: false at the start of the
    // message, true at an unlatch, at the state unlatched from.
    bool overAscii(Place& at) const {
        for (;;) {
            if (at.state == AsciiPlain) {
                // Most steps of a run, in a loop of their own: plain ASCII from plain ASCII, a byte
                // or a digit pair back.
                for (uint8_t entry = decisions[at.position].asciiPlainFrom;
                     entry == plainByte || entry == plainPair;
                     entry = decisions[at.position].asciiPlainFrom) {
                    at.position -= entry == plainPair ? 2 : 1;
                }
            }
            const Decisions& decided = decisions[at.position];
            // Only an EDIFACT unlatch, at the same position, leads to the state of one codeword after it.
            const uint8_t entry = at.state == AsciiPlain ? decided.asciiPlainFrom
                                  : at.state == AsciiTwoAfterEdifact
                                      ? decided.asciiTwoAfterFrom
                                      : edgeFrom(EdifactPending0, samePosition);
            const auto edge = static_cast<Edge>(entry >> edgeShift);
            if (edge == start) {
                return false;
            }
            at.state = static_cast<uint8_t>(entry & predecessorMask);
            if (edge == samePosition) {
                return true;
            }
            at.position -= edge == digitPair ? 2 : 1;
        }
    }

    // Moves at back to the latch into the C40, Text or X12 run ending there (its first state, no
    // value pending), at the ASCII state latched from.
    void overTriplets(Place& at) const {
        switch (schemeOf(at.state)) {
            case Scheme::C40:
                return overTriplets<Scheme::C40, 0>(at);
            case Scheme::Text:
                return overTriplets<Scheme::Text, 1>(at);
            default:
                return overTriplets<Scheme::X12, 2>(at);
        }
    }

    // Moves at back to the latch into the EDIFACT run ending there: a group of four begins at
    // every fourth position, and only there can the latch be.
    void overEdifact(Place& at) const {
        size_t position = at.position - static_cast<size_t>(at.state - EdifactPending0);
        while ((decisions[position].latched & bitOf(Scheme::Edifact)) == 0) {
            position -= 4;
        }
        at = {position, decisions[position].latchSource};
    }

    // Moves at back to the latch into the Base 256 run ending there: its one state continues
    // through every byte.
    void overBase256(Place& at) const {
        size_t position = at.position;
        while ((decisions[position].latched & bitOf(Scheme::Base256)) == 0) {
            --position;
        }
        at = {position, decisions[position].latchSource};
    }

  private:
    // k: the scheme's place among the profile's value counts, a constant in each loop.
    template <Scheme scheme, size_t k>
    void overTriplets(Place& at) const {
        constexpr uint8_t first = firstStateOf(scheme);
        size_t position = at.position;
        size_t pending = static_cast<size_t>(at.state - first);
        while (pending != 0 || (decisions[position].latched & bitOf(scheme)) == 0) {
            --position;
            pending = pendingBefore[profiles[message[position]].tripletValues[k]][pending];
        }
        at = {position, decisions[position].latchSource};
    }

    std::span<const Decisions> decisions;
    std::span<const uint8_t> message;
    const ByteProfiles& profiles;
};

Segment segmentOf(Scheme scheme, size_t begin, size_t end) {
    return Segment{scheme, static_cast<uint16_t>(begin), static_cast<uint16_t>(end)};
}

}  // namespace

void planOf(const Ending& ending, std::span<const Decisions> decisions, std::span<const uint8_t> message,
            const ByteProfiles& profiles, int32_t symbolIndex, size_t rank, EncodationPlan& plan) {
    SegmentList& segments = plan.segments;
    segments.clear();
    if (ending.asciiTail) {
        segments.push_back(segmentOf(Scheme::Ascii, ending.position, message.size()));
    }
    const Walk walk(decisions, message, profiles);
    Place at{ending.position, ending.state};
    bool more = true;
    while (more) {
        const size_t end = at.position;
        const Scheme scheme = schemeOf(at.state);
        switch (scheme) {
            case Scheme::Ascii:
                more = walk.overAscii(at);
                break;
            case Scheme::C40:
            case Scheme::Text:
            case Scheme::X12:
                walk.overTriplets(at);
                break;
            case Scheme::Edifact:
                walk.overEdifact(at);
                break;
            case Scheme::Base256:
                walk.overBase256(at);
                break;
        }
        // An ASCII run between an unlatch and a latch at one position holds no byte: no segment.
        if (scheme != Scheme::Ascii || at.position < end) {
            segments.push_back(segmentOf(scheme, at.position, end));
        }
    }
    segments.reverse();
    plan.impliedUnlatch = ending.impliedUnlatch;
    plan.symbolIndex = symbolIndex;
    plan.candidateRank = rank;
    plan.dataLength = static_cast<size_t>(ending.dataLength);
}

}  // namespace dmx::encodation
