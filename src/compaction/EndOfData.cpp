#include "compaction/EndOfData.h"

#include <algorithm>
#include <limits>

namespace dmx::encodation {

namespace {

// A complete triplet ends the data; the unlatch is needed only with two or more codewords left.
std::optional<int32_t> endInTriplet(int32_t length, int32_t capacity) {
    if (length > capacity) {
        return std::nullopt;
    }
    return capacity - length <= 1 ? length : length + 1;
}

// The data length when the message ends in the state with that cost, in a symbol of that
// capacity; nothing when it does not fit.
std::optional<int32_t> endIn(uint8_t state, int32_t cost, int32_t run, int32_t capacity, bool pads) {
    const auto fits = [capacity](int32_t length) { return length <= capacity; };
    switch (state) {
        case AsciiPlain:
            return fits(cost) ? std::optional(cost) : std::nullopt;
        // The unlatch began an EDIFACT group: legal only with three codewords left at the time.
        case AsciiOneAfterEdifact:
            return fits(cost + 2) ? std::optional(cost) : std::nullopt;
        case AsciiTwoAfterEdifact:
            return fits(cost + 1) ? std::optional(cost) : std::nullopt;
        case C40Pending2:
        case TextPending2:
            // The last triplet completed with a Shift 1 that nothing follows, when it fills
            // the symbol (libdmtx misreads it before an unlatch). Two of them would be a
            // character (NUL), so one pending value ends only as ASCII.
            if (pads) {
                return endInTriplet(cost + 2, capacity);
            }
            return cost + 2 == capacity ? std::optional(capacity) : std::nullopt;
        case C40Pending0:
        case TextPending0:
        case X12Pending0:
            return endInTriplet(cost, capacity);
        case EdifactPending0:
            // With at most two codewords left the decoder returns to ASCII by itself.
            return fits(cost) ? std::optional(capacity - cost <= 2 ? cost : cost + 1) : std::nullopt;
        case EdifactPending1:
            // Value and unlatch in two codewords of a group that needs three left.
            return fits(cost + 2) ? std::optional(cost + 1) : std::nullopt;
        case EdifactPending2:
            return fits(cost + 1) ? std::optional(cost + 1) : std::nullopt;
        case EdifactPending3:
            return fits(cost) ? std::optional(cost) : std::nullopt;
        case Base256Run:
            if (run == 0) {
                return std::nullopt;
            }
            if (fits(cost)) {
                return cost;
            }
            // Length field 0, "to the end of the symbol", saves the second length byte.
            return run >= longBase256Run && cost - 1 == capacity ? std::optional(capacity) : std::nullopt;
        default:  // one value pending, or X12 in a partial triplet (no padding value): the bytes
                  // go in ASCII after a triplet boundary instead
            return std::nullopt;
    }
}

// What each ending at the end of the message needs beyond its state's cost, as endIn tests it;
// never: states that end only before their last bytes.
constexpr int32_t never = unreachable;
constexpr std::array<int32_t, stateCount> beyondCost = {
    0, 2,     1,         // ASCII; the EDIFACT group begun one or two codewords ago needs three
    0, never, 2,         // C40: whole triplets, or two values and the padding value
    0, never, 2,         // Text
    0, never, never,     // X12, which has no padding value
    0, 2,     1,     0,  // EDIFACT
    -1};                 // Base 256: a field to the end of the symbol may drop a length byte
// The data codewords each ending at the end of the message has beyond its state's cost at least.
constexpr std::array<int32_t, stateCount> lengthBeyondCost = {
    0, 0,     0,         // ASCII
    0, never, 2,         // C40: whole triplets, or two values and the padding value
    0, never, 2,         // Text
    0, never, never,     // X12
    0, 1,     1,     0,  // EDIFACT: one value or two and the unlatch
    -1};                 // Base 256

}  // namespace

void fillAsciiTails(std::span<const uint8_t> message, const SchemeCharacters& characters,
                    const SchemeRestriction& restriction, MessageEnd& end) {
    const size_t n = message.size();
    const auto asciiAllowed = [&restriction](size_t i) { return (restriction.allowedAt(i) & asciiBit) != 0; };
    // From the end back, each tail from the ones after it: ASCII pairs digits greedily from the
    // left, so a tail that begins with two digits it may pair begins with that pair.
    std::array<int32_t, MessageEnd::rowCount>& tails = end.asciiTails;
    tails[0] = 0;
    for (size_t fromEnd = 1; fromEnd < tails.size(); ++fromEnd) {
        tails[fromEnd] = MessageEnd::noTail;
        const size_t i = n - fromEnd;
        if (fromEnd > n || !asciiAllowed(i)) {
            continue;
        }
        const bool pair = fromEnd >= 2 && SchemeCharacters::isDigit(message[i]) &&
                          SchemeCharacters::isDigit(message[i + 1]) && asciiAllowed(i + 1);
        const int32_t after = tails[fromEnd - (pair ? 2 : 1)];
        if (after != MessageEnd::noTail) {
            tails[fromEnd] = after + (pair ? 1 : characters.asciiLength(message[i]));
        }
    }
}

EndingBounds endingBounds(const MessageEnd& end) {
    const Row& last = end.rows[0];
    EndingBounds bounds{unreachable, unreachable};
    const auto bound = [&bounds](int32_t capacity, int32_t length) {
        bounds.capacity = std::min(bounds.capacity, capacity);
        bounds.length = std::min(bounds.length, length);
    };
    // Base 256 below, where the length byte dropped depends on the field.
    for (uint8_t s = 0; s < Base256Run; ++s) {
        if (beyondCost[s] != never) {
            bound(last.cost[s] + beyondCost[s], last.cost[s] + lengthBeyondCost[s]);
        }
    }
    static_assert(Base256Run + 1 == stateCount);
    if (last.run > 0) {
        // A field of 250 bytes or more to the end of the symbol saves its second length byte.
        const int32_t field = last.cost[Base256Run] - (last.run >= longBase256Run ? 1 : 0);
        bound(field, field);
    }
    // Before the last bytes: the unlatch and the bytes in ASCII, or a single ASCII codeword read
    // after whole triplets without it; EDIFACT's group with the bytes in ASCII. Each is as long
    // as the capacity it needs.
    for (size_t fromEnd = 1; fromEnd < end.rows.size() && fromEnd <= end.length; ++fromEnd) {
        if (const int32_t tail = end.asciiTails[fromEnd]; tail != MessageEnd::noTail) {
            const std::array<int32_t, stateCount>& cost = end.rows[fromEnd].cost;
            const int32_t afterTriplets = tail == 1 ? 1 : 1 + tail;
            for (const uint8_t state : {C40Pending0, TextPending0, X12Pending0}) {
                bound(cost[state] + afterTriplets, cost[state] + afterTriplets);
            }
            bound(cost[EdifactPending0] + tail, cost[EdifactPending0] + tail);
        }
    }
    return bounds;
}

std::optional<Ending> bestEnding(const MessageEnd& end, int32_t capacity, bool pads,
                                 const EndingBounds& bounds) {
    const size_t n = end.length;
    // The first of the shortest endings: a later one replaces it only when it is shorter.
    constexpr int32_t none = std::numeric_limits<int32_t>::max();
    Ending best{0, AsciiPlain, false, false, none};
    const auto consider = [&best](size_t position, uint8_t state, bool asciiTail, bool impliedUnlatch,
                                  int32_t dataLength) {
        if (dataLength < best.dataLength) {
            best = {position, state, asciiTail, impliedUnlatch, dataLength};
        }
    };
    const Row& last = end.rows[0];
    for (uint8_t s = 0; s < stateCount; ++s) {
        // Those that cannot fit, tested first: most endings of a row do not fit the symbol.
        if (last.cost[s] + beyondCost[s] > capacity) {
            continue;
        }
        if (const auto length = endIn(s, last.cost[s], last.run, capacity, pads)) {
            consider(n, s, false, false, *length);
            if (best.dataLength == bounds.length) {
                return best;
            }
        }
    }
    for (size_t fromEnd = 1; fromEnd < end.rows.size() && fromEnd <= n; ++fromEnd) {
        const size_t position = n - fromEnd;
        const int32_t tail = end.asciiTails[fromEnd];
        if (tail == MessageEnd::noTail) {
            continue;
        }
        const Row& row = end.rows[fromEnd];
        for (const uint8_t first : {C40Pending0, TextPending0, X12Pending0}) {
            const int32_t cost = row.cost[first];
            // One codeword left after whole triplets: it is read as ASCII.
            if (tail == 1 && cost + 1 == capacity) {
                consider(position, first, true, true, capacity);
            }
            // The unlatch and the bytes in ASCII; the only ending for a chosen scheme's run
            // that latched before them. Not right after the latch: libdmtx misreads that.
            const bool latchedHere = (end.latched[fromEnd] & bitOf(schemeOf(first))) != 0;
            if (!latchedHere && cost + 1 + tail <= capacity) {
                consider(position, first, true, false, cost + 1 + tail);
            }
        }
        // One or two codewords left at the start of an EDIFACT group: read as ASCII.
        const int32_t edifact = row.cost[EdifactPending0];
        if (tail <= 2 && capacity - edifact <= 2 && edifact + tail <= capacity) {
            consider(position, EdifactPending0, true, true, edifact + tail);
        }
    }
    if (best.dataLength == none) {
        return std::nullopt;
    }
    return best;
}

}  // namespace dmx::encodation
