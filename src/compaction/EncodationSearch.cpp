#include "compaction/EncodationSearch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <tuple>

#include "iso16022/DataMatrixSymbolTable.h"

namespace dmx {

namespace {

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
struct Decisions {
    uint8_t asciiPlainFrom = edgeFrom(AsciiPlain, start);
    uint8_t asciiTwoAfterFrom = edgeFrom(AsciiPlain, start);
    uint8_t latchSource = AsciiPlain;  // the ASCII state the latches here came from
    uint8_t latched = 0;               // bitOf each scheme whose first state was entered here
};

constexpr int32_t unreachable = std::numeric_limits<int32_t>::max() / 4;
// A Base 256 field of this many bytes or more needs a length field of two bytes.
constexpr int32_t longBase256Run = 250;
// The cheapest scheme, ASCII digit pairs, takes half a codeword a byte.
constexpr size_t mostBytesPerCodeword = 2;

struct Row {
    std::array<int32_t, stateCount> cost;
    // The bytes in the Base 256 field so far. Of two ways to the Base 256 state at the same cost
    // a field that has paid its second length byte (250 bytes or more) is kept, since the field
    // 0 to the end of the symbol can give that byte back; of two fields that have not, the
    // shorter, which reaches the second length byte later if at all.
    int32_t run;
};

constexpr uint8_t bitOf(Scheme scheme) {
    return static_cast<uint8_t>(1U << static_cast<unsigned>(scheme));
}
constexpr uint8_t everyScheme = 0x3F;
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

// What the search needs to know of one byte value, looked up once a byte.
struct ByteProfile {
    uint8_t asciiLength;
    std::array<uint8_t, 3> tripletValues;  // C40, Text, X12; 0: not carried
    bool edifact;
    bool base256;
    bool digit;
};
using ByteProfiles = std::array<ByteProfile, 256>;

ByteProfiles profilesOf(const SchemeCharacters& characters) {
    ByteProfiles profiles{};
    for (size_t value = 0; value < profiles.size(); ++value) {
        const auto byte = static_cast<uint8_t>(value);
        profiles[value] = {characters.asciiLength(byte),
                           {characters.tripletValues(Scheme::C40, byte).size,
                            characters.tripletValues(Scheme::Text, byte).size,
                            characters.tripletValues(Scheme::X12, byte).size},
                           characters.carries(Scheme::Edifact, byte),
                           characters.carries(Scheme::Base256, byte),
                           SchemeCharacters::isDigit(byte)};
    }
    return profiles;
}

// The profiles outside and in GS1 mode, built on first use.
const ByteProfiles& profilesFor(const SchemeCharacters& characters) {
    static const ByteProfiles plain = profilesOf(SchemeCharacters{false});
    static const ByteProfiles gs1 = profilesOf(SchemeCharacters{true});
    return characters.gs1 ? gs1 : plain;
}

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

// Where the search may end: a state at the end of the message, or a C40, Text, X12 or EDIFACT
// state before its last bytes, which follow in ASCII (asciiTail), with or without an unlatch.
struct Ending {
    size_t position = 0;
    uint8_t state = AsciiPlain;
    bool asciiTail = false;
    bool impliedUnlatch = false;
    int32_t dataLength = 0;
};

class Search {
  public:
    explicit Search(const SearchInput& input)
        : in(input),
          message(input.message),
          n(input.message.size()),
          profiles(profilesFor(input.characters)),
          decisions(n + 1) {
        restrictToOneScheme();
        for (size_t k = 0; k < latchCosts.size(); ++k) {
            latchCosts[k] = (latchable & bitOf(schemeOf(latchEntries[k]))) != 0 ? 1 : unreachable;
        }
    }

    std::optional<EncodationPlan> run() {
        // The search is compiled twice, so that the minimal one tests no per-byte restriction.
        std::optional<EncodationPlan> plan = in.only ? search<true>() : search<false>();
        if (!plan && mustLatchAt != SIZE_MAX) {
            // A chosen scheme whose first run cannot end in the allowed symbols: ASCII there.
            mustLatchAt = SIZE_MAX;
            plan = search<true>();
        }
        return plan;
    }

  private:
    template <bool restricted>
    std::optional<EncodationPlan> search() {
        for (size_t i = 0; i <= n; ++i) {
            // The rows of i - 2, i - 1 and i take turns.
            Row* const oldest = ring[0];
            ring[0] = ring[1];
            ring[1] = ring[2];
            ring[2] = oldest;
            Row& row = *ring[2];
            Decisions& decided = decisions[i];
            if (i == 0) {
                row.cost.fill(unreachable);
                row.cost[AsciiPlain] = static_cast<int32_t>(in.prefixLength);
                row.run = 0;
                decided = Decisions{};
            } else {
                arrive<restricted>(i, row, decided);
            }
            leaveAndEnter(i, row, decided);
            if (i == mustLatchAt) {
                for (uint8_t s = AsciiPlain; s <= AsciiTwoAfterEdifact; ++s) {
                    row.cost[s] = unreachable;
                }
            }
            if (n - i < lastRows.size()) {
                lastRows[n - i] = row;
            }
        }
        for (size_t fromEnd = 1; fromEnd < lastRows.size(); ++fromEnd) {
            tails[fromEnd] = fromEnd <= n ? asciiTail(n - fromEnd) : std::nullopt;
        }
        // No ending is shorter than the cheapest of these states, less the length byte that a
        // Base 256 field to the end of the symbol saves: smaller symbols need no look.
        int32_t shortest = unreachable;
        for (size_t fromEnd = 0; fromEnd < lastRows.size() && fromEnd <= n; ++fromEnd) {
            const std::array<int32_t, stateCount>& cost = lastRows[fromEnd].cost;
            shortest = std::min(shortest, *std::min_element(cost.begin(), cost.end()) - 1);
        }
        const std::span<const int32_t> candidates = in.sizes.candidates();
        for (size_t rank = 0; rank < candidates.size(); ++rank) {
            const int32_t capacity =
                DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(candidates[rank])];
            if (capacity < shortest) {
                continue;
            }
            const std::optional<Ending> ending = bestEnding(capacity);
            if (ending) {
                return planOf(*ending, candidates[rank], rank);
            }
        }
        return std::nullopt;
    }

    uint8_t allowedAt(size_t i) const { return allowed.empty() ? everyScheme : allowed[i]; }
    template <bool restricted>
    uint8_t allowedAt(size_t i) const {
        return restricted ? allowed[i] : everyScheme;
    }

    // With one scheme chosen: each byte it carries is in it, except that the last bytes before
    // the end or before a byte it cannot carry may go in ASCII (where the end of data or the
    // unlatch is shorter so); the stream latches before the first byte that can begin a run.
    void restrictToOneScheme() {
        if (!in.only) {
            latchable = static_cast<uint8_t>(everyScheme & ~asciiBit);
            return;
        }
        const Scheme scheme = *in.only;
        allowed.assign(n, asciiBit);
        if (scheme == Scheme::Ascii) {
            return;
        }
        latchable = bitOf(scheme);
        // How close to such a place a byte may still go in ASCII: a partial triplet, or the at
        // most two ASCII codewords (two digit pairs) after EDIFACT; Base 256 ends anywhere.
        const size_t asciiZone = scheme == Scheme::Edifact ? 4 : scheme == Scheme::Base256 ? 0 : 2;
        // X12 has no padding value: a run shorter than a triplet cannot be left again.
        const size_t shortestRun = scheme == Scheme::X12 ? 3 : 1;
        size_t nextStop = n;
        size_t firstRun = n;
        for (size_t i = n; i-- > 0;) {
            if (!in.characters.carries(scheme, message[i])) {
                nextStop = i;
                continue;
            }
            allowed[i] = static_cast<uint8_t>(bitOf(scheme) | (nextStop - i <= asciiZone ? asciiBit : 0));
            if (nextStop - i >= shortestRun) {
                firstRun = i;
            }
        }
        mustLatchAt = firstRun;
    }

    static void take(int32_t& best, uint8_t& from, int32_t cost, uint8_t edge) {
        if (cost < best) {
            best = cost;
            from = edge;
        }
    }

    // The states at i from those at i - 1 (and i - 2 for a digit pair) by encoding byte i - 1.
    // Outside ASCII each state has one predecessor: the byte's values move the pending count on.
    template <bool restricted>
    void arrive(size_t i, Row& row, Decisions& decided) const {
        const Row& previous = *ring[1];
        const std::array<int32_t, stateCount>& before = previous.cost;
        std::array<int32_t, stateCount>& cost = row.cost;
        const ByteProfile& byte = profiles[message[i - 1]];
        const uint8_t mask = allowedAt<restricted>(i - 1);

        int32_t plain = unreachable;
        int32_t twoAfter = unreachable;
        uint8_t plainFrom = 0;
        uint8_t twoAfterFrom = 0;
        if ((mask & asciiBit) != 0) {
            const int32_t length = byte.asciiLength;
            take(plain, plainFrom, before[AsciiPlain] + length, edgeFrom(AsciiPlain, oneByte));
            take(plain, plainFrom, before[AsciiTwoAfterEdifact] + length,
                 edgeFrom(AsciiTwoAfterEdifact, oneByte));
            if (length == 1) {
                take(twoAfter, twoAfterFrom, before[AsciiOneAfterEdifact] + 1,
                     edgeFrom(AsciiOneAfterEdifact, oneByte));
            } else {
                take(plain, plainFrom, before[AsciiOneAfterEdifact] + 2,
                     edgeFrom(AsciiOneAfterEdifact, oneByte));
            }
            if (i >= 2 && byte.digit && profiles[message[i - 2]].digit &&
                (allowedAt<restricted>(i - 2) & asciiBit) != 0) {
                const std::array<int32_t, stateCount>& beforePair = ring[0]->cost;
                take(plain, plainFrom, beforePair[AsciiPlain] + 1, edgeFrom(AsciiPlain, digitPair));
                take(plain, plainFrom, beforePair[AsciiTwoAfterEdifact] + 1,
                     edgeFrom(AsciiTwoAfterEdifact, digitPair));
                take(twoAfter, twoAfterFrom, beforePair[AsciiOneAfterEdifact] + 1,
                     edgeFrom(AsciiOneAfterEdifact, digitPair));
            }
        }
        cost[AsciiPlain] = plain;
        cost[AsciiOneAfterEdifact] = unreachable;
        cost[AsciiTwoAfterEdifact] = twoAfter;
        decided.asciiPlainFrom = plainFrom;
        decided.asciiTwoAfterFrom = twoAfterFrom;

        for (const auto& [scheme, first, k] :
             {std::tuple{Scheme::C40, C40Pending0, 0}, std::tuple{Scheme::Text, TextPending0, 1},
              std::tuple{Scheme::X12, X12Pending0, 2}}) {
            const size_t values =
                (mask & bitOf(scheme)) != 0 ? byte.tripletValues[static_cast<size_t>(k)] : 0;
            if (values == 0) {
                cost[first] = unreachable;
                cost[first + 1] = unreachable;
                cost[first + 2] = unreachable;
                continue;
            }
            // Pending count p moves to (p + values) mod 3, two codewords for each triplet completed.
            const int32_t* const from = &before[first];
            int32_t* const to = &cost[first];
            switch (values) {
                case 1:
                    to[1] = from[0];
                    to[2] = from[1];
                    to[0] = from[2] + 2;
                    break;
                case 2:
                    to[2] = from[0];
                    to[0] = from[1] + 2;
                    to[1] = from[2] + 2;
                    break;
                case 3:
                    to[0] = from[0] + 2;
                    to[1] = from[1] + 2;
                    to[2] = from[2] + 2;
                    break;
                default:  // 4: Upper Shift and a shifted character
                    to[1] = from[0] + 2;
                    to[2] = from[1] + 2;
                    to[0] = from[2] + 4;
                    break;
            }
        }
        if ((mask & bitOf(Scheme::Edifact)) != 0 && byte.edifact) {
            // Four six-bit values in three codewords: the fourth value costs nothing more.
            cost[EdifactPending1] = before[EdifactPending0] + 1;
            cost[EdifactPending2] = before[EdifactPending1] + 1;
            cost[EdifactPending3] = before[EdifactPending2] + 1;
            cost[EdifactPending0] = before[EdifactPending3];
        } else {
            cost[EdifactPending0] = unreachable;
            cost[EdifactPending1] = unreachable;
            cost[EdifactPending2] = unreachable;
            cost[EdifactPending3] = unreachable;
        }
        cost[Base256Run] = unreachable;
        row.run = 0;
        if ((mask & bitOf(Scheme::Base256)) != 0 && byte.base256 && before[Base256Run] < unreachable) {
            row.run = previous.run + 1;
            // The field reaching 250 bytes costs the second length byte.
            cost[Base256Run] = before[Base256Run] + 1 + (row.run == longBase256Run ? 1 : 0);
        }
    }

    // Unlatches to ASCII, then latches from the cheapest ASCII state, at the same position.
    void leaveAndEnter(size_t i, Row& row, Decisions& decided) const {
        std::array<int32_t, stateCount>& cost = row.cost;
        int32_t plain = cost[AsciiPlain];
        for (const uint8_t first : {C40Pending0, TextPending0, X12Pending0}) {
            take(plain, decided.asciiPlainFrom, cost[first] + 1, edgeFrom(first, samePosition));
        }
        // The unlatch value 31 takes a codeword of its own after a full group of four, shares the
        // last codeword of three values.
        take(plain, decided.asciiPlainFrom, cost[EdifactPending2] + 1,
             edgeFrom(EdifactPending2, samePosition));
        take(plain, decided.asciiPlainFrom, cost[EdifactPending3], edgeFrom(EdifactPending3, samePosition));
        if (row.run > 0) {
            take(plain, decided.asciiPlainFrom, cost[Base256Run], edgeFrom(Base256Run, samePosition));
        }
        cost[AsciiPlain] = plain;
        cost[AsciiOneAfterEdifact] = cost[EdifactPending0] + 1;
        take(cost[AsciiTwoAfterEdifact], decided.asciiTwoAfterFrom, cost[EdifactPending1] + 1,
             edgeFrom(EdifactPending1, samePosition));

        decided.latched = 0;
        if (i == n) {
            return;
        }
        uint8_t source = AsciiPlain;
        if (cost[AsciiOneAfterEdifact] < cost[source]) {
            source = AsciiOneAfterEdifact;
        }
        if (cost[AsciiTwoAfterEdifact] < cost[source]) {
            source = AsciiTwoAfterEdifact;
        }
        decided.latchSource = source;
        const int32_t ascii = cost[source];
        uint8_t latched = 0;
        for (size_t k = 0; k < latchCosts.size(); ++k) {
            const size_t entry = latchEntries[k];
            if (ascii + latchCosts[k] < cost[entry]) {
                cost[entry] = ascii + latchCosts[k];
                latched |= bitOf(schemeOf(latchEntries[k]));
            }
        }
        decided.latched = latched;
        // Latch and a length field of one byte.
        const int32_t base256 = ascii + 2;
        if ((latchable & bitOf(Scheme::Base256)) != 0 &&
            (base256 < cost[Base256Run] ||
             (base256 == cost[Base256Run] && row.run > 0 && row.run < longBase256Run))) {
            cost[Base256Run] = base256;
            row.run = 0;
            decided.latched |= bitOf(Scheme::Base256);
        }
    }

    // The data length when the message ends in the state with that cost, in a symbol of that
    // capacity; nothing when it does not fit.
    static std::optional<int32_t> endIn(uint8_t state, int32_t cost, int32_t run, int32_t capacity) {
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

    // A complete triplet ends the data; the unlatch is needed only with two or more codewords left.
    static std::optional<int32_t> endInTriplet(int32_t length, int32_t capacity) {
        if (length > capacity) {
            return std::nullopt;
        }
        return capacity - length <= 1 ? length : length + 1;
    }

    // ASCII codewords of the last bytes from position on, when all of them may be ASCII.
    std::optional<int32_t> asciiTail(size_t position) const {
        int32_t length = 0;
        for (size_t i = position; i < n; ++i) {
            if ((allowedAt(i) & asciiBit) == 0) {
                return std::nullopt;
            }
            if (i + 1 < n && SchemeCharacters::isDigit(message[i]) &&
                SchemeCharacters::isDigit(message[i + 1]) && (allowedAt(i + 1) & asciiBit) != 0) {
                ++i;
                ++length;
            } else {
                length += in.characters.asciiLength(message[i]);
            }
        }
        return length;
    }

    std::optional<Ending> bestEnding(int32_t capacity) const {
        std::optional<Ending> best;
        const auto consider = [&best](const Ending& ending) {
            if (!best || ending.dataLength < best->dataLength) {
                best = ending;
            }
        };
        const Row& last = lastRows[0];
        for (uint8_t s = 0; s < stateCount; ++s) {
            if (const auto length = endIn(s, last.cost[s], last.run, capacity)) {
                consider({n, s, false, false, *length});
            }
        }
        for (size_t fromEnd = 1; fromEnd < lastRows.size() && fromEnd <= n; ++fromEnd) {
            const size_t position = n - fromEnd;
            const std::optional<int32_t>& tail = tails[fromEnd];
            if (!tail) {
                continue;
            }
            const Row& row = lastRows[fromEnd];
            for (const uint8_t first : {C40Pending0, TextPending0, X12Pending0}) {
                const int32_t cost = row.cost[first];
                // One codeword left after whole triplets: it is read as ASCII.
                if (*tail == 1 && cost + 1 == capacity) {
                    consider({position, first, true, true, capacity});
                }
                // The unlatch and the bytes in ASCII; the only ending for a chosen scheme's run
                // that latched before them. Not right after the latch: libdmtx misreads that.
                const bool latchedHere = (decisions[position].latched & bitOf(schemeOf(first))) != 0;
                if (!latchedHere && cost + 1 + *tail <= capacity) {
                    consider({position, first, true, false, cost + 1 + *tail});
                }
            }
            // One or two codewords left at the start of an EDIFACT group: read as ASCII.
            const int32_t edifact = row.cost[EdifactPending0];
            if (*tail <= 2 && capacity - edifact <= 2 && edifact + *tail <= capacity) {
                consider({position, EdifactPending0, true, true, edifact + *tail});
            }
        }
        return best;
    }

    // Walks back from the ending and collects the segments, last first.
    EncodationPlan planOf(const Ending& ending, int32_t symbolIndex, size_t rank) const {
        EncodationPlan plan;
        std::vector<Segment>& segments = plan.segments;
        if (ending.asciiTail) {
            segments.push_back({Scheme::Ascii, ending.position, n});
        }
        size_t position = ending.position;
        uint8_t state = ending.state;
        Segment current = {schemeOf(state), position, position};
        // A latch or unlatch here: the segment walked so far begins at this position.
        const auto beginHere = [&segments, &current, &position](uint8_t earlierState) {
            if (current.scheme != Scheme::Ascii || current.end > current.begin) {
                segments.push_back(current);
            }
            current = {schemeOf(earlierState), position, position};
        };
        for (;;) {
            const Decisions& decided = decisions[position];
            const Scheme scheme = schemeOf(state);
            if (scheme == Scheme::Ascii) {
                const uint8_t entry = state == AsciiPlain ? decided.asciiPlainFrom
                                      : state == AsciiTwoAfterEdifact
                                          ? decided.asciiTwoAfterFrom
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
                state = predecessorOf(state, message[position]);
            }
            current.begin = position;
        }
        beginHere(AsciiPlain);
        std::reverse(segments.begin(), segments.end());
        plan.impliedUnlatch = ending.impliedUnlatch;
        plan.symbolIndex = symbolIndex;
        plan.candidateRank = rank;
        plan.dataLength = static_cast<size_t>(ending.dataLength);
        return plan;
    }

    // The state before a C40, Text, X12, EDIFACT or Base 256 state that encoded byte on arrival.
    uint8_t predecessorOf(uint8_t state, uint8_t byte) const {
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
                return static_cast<uint8_t>(first + pendingBefore[profiles[byte].tripletValues[k]][pending]);
            }
        }
    }

    const SearchInput& in;
    std::span<const uint8_t> message;
    size_t n;
    const ByteProfiles& profiles;
    // For each position: how the cheapest ways to its states came there.
    std::vector<Decisions> decisions;
    // Which schemes may carry each byte when one scheme is chosen; empty: all of them.
    std::vector<uint8_t> allowed;
    uint8_t latchable = 0;
    // The latch into the first state of C40, Text, X12 and EDIFACT: one codeword, or never.
    static constexpr std::array<uint8_t, 4> latchEntries = {C40Pending0, TextPending0, X12Pending0,
                                                            EdifactPending0};
    std::array<int32_t, 4> latchCosts{};
    // With one scheme chosen, the position where the stream must be in it (n: nowhere).
    size_t mustLatchAt = SIZE_MAX;
    std::array<Row, 3> rows{};
    std::array<Row*, 3> ring = {&rows[0], &rows[1], &rows[2]};
    // The rows of the last positions, lastRows[k] for position n - k, for the endings, and the
    // ASCII codewords of the bytes from n - k on where all of them may be ASCII.
    std::array<Row, 5> lastRows{};
    std::array<std::optional<int32_t>, 5> tails{};
};

}  // namespace

std::optional<EncodationPlan> searchEncodation(const SearchInput& input) {
    const size_t cheapest = (input.message.size() + mostBytesPerCodeword - 1) / mostBytesPerCodeword;
    if (input.prefixLength + cheapest > static_cast<size_t>(input.sizes.largestCapacity())) {
        return std::nullopt;
    }
    return Search(input).run();
}

}  // namespace dmx
