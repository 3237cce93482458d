#include "compaction/PlanWalk.h"

#include <array>

namespace dmx::encodation {

namespace {

// The pending count of a triplet before a byte of 1 to 4 values that left the given one.
constexpr std::array<std::array<uint8_t, 3>, 5> pendingBefore = [] {
    std::array<std::array<uint8_t, 3>, 5> before{};
    for (size_t values = 1; values < before.size(); ++values) {
        for (size_t pending = 0; pending < 3; ++pending) {
            before[values][pending] = static_cast<uint8_t>((pending + 3 - values % 3) % 3);
        }
    }
    return before;
}();

// The state before a C40, Text, X12, EDIFACT or Base 256 state that encoded the byte on arrival.
uint8_t predecessorOf(uint8_t state, const ByteProfile& byte) {
    const Scheme scheme = schemeOf(state);
    const uint8_t first = firstStateOf(scheme);
    const auto pending = static_cast<size_t>(state - first);
    switch (scheme) {
        case Scheme::Edifact:
            return static_cast<uint8_t>(first + (pending + 3) % 4);
        case Scheme::Base256:
            return state;
        default: {
            const size_t k = scheme == Scheme::C40 ? 0 : scheme == Scheme::Text ? 1 : 2;
            return static_cast<uint8_t>(first + pendingBefore[byte.tripletValues[k]][pending]);
        }
    }
}

}  // namespace

void planOf(const Ending& ending, std::span<const Decisions> decisions, std::span<const uint8_t> message,
            const ByteProfiles& profiles, int32_t symbolIndex, size_t rank, EncodationPlan& plan) {
    SegmentList& segments = plan.segments;
    segments.clear();
    const auto segment = [](Scheme scheme, size_t begin, size_t end) {
        return Segment{scheme, static_cast<uint16_t>(begin), static_cast<uint16_t>(end)};
    };
    if (ending.asciiTail) {
        segments.push_back(segment(Scheme::Ascii, ending.position, message.size()));
    }
    size_t position = ending.position;
    uint8_t state = ending.state;
    Segment current = segment(schemeOf(state), position, position);
    // A latch or unlatch here: the segment walked so far begins at this position.
    const auto beginHere = [&](uint8_t earlierState) {
        if (current.scheme != Scheme::Ascii || current.end > current.begin) {
            segments.push_back(current);
        }
        current = segment(schemeOf(earlierState), position, position);
    };
    for (;;) {
        const Decisions& decided = decisions[position];
        const Scheme scheme = schemeOf(state);
        if (scheme == Scheme::Ascii) {
            const uint8_t entry = state == AsciiPlain             ? decided.asciiPlainFrom
                                  : state == AsciiTwoAfterEdifact ? decided.asciiTwoAfterFrom
                                                                  : edgeFrom(EdifactPending0, samePosition);
            const auto edge = static_cast<Edge>(entry >> edgeShift);
            if (edge == start) {
                break;
            }
            state = static_cast<uint8_t>(entry & predecessorMask);
            if (edge == samePosition) {
                beginHere(state);
            } else {
                position -= edge == digitPair ? 2 : 1;
            }
        } else if ((decided.latched & bitOf(scheme)) != 0 && state == firstStateOf(scheme)) {
            state = decided.latchSource;
            beginHere(state);
        } else {
            --position;
            state = predecessorOf(state, profiles[message[position]]);
        }
        current.begin = static_cast<uint16_t>(position);
    }
    beginHere(AsciiPlain);
    segments.reverse();
    plan.impliedUnlatch = ending.impliedUnlatch;
    plan.symbolIndex = symbolIndex;
    plan.candidateRank = rank;
    plan.dataLength = static_cast<size_t>(ending.dataLength);
}

}  // namespace dmx::encodation
