#include "compaction/EncodationSearch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <tuple>

#include "compaction/EncodationStates.h"
#include "compaction/EndOfData.h"
#include "compaction/OneSchemeRuns.h"
#include "compaction/PlanWalk.h"
#include "compaction/RepeatedRows.h"
#include "compaction/StepCache.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace dmx {

namespace {

using namespace encodation;

// The cheapest scheme, ASCII digit pairs, takes half a codeword a byte.
constexpr size_t mostBytesPerCodeword = 2;
// How many positions apart (at least) the search tests whether the message can still fit.
constexpr size_t boundInterval = 32;

// The shortest path over the states, one row of costs per position, of which three are kept.
class Search {
    // A position's row, and what its next step is looked up by. Not initialised, as the
    // decisions: position 0 is set before any row is read.
    struct Position {
        Row row;
        // The cost of AsciiPlain, and the others against it.
        int32_t ascii;
        StepCache::ShapeId shape;
        // Whether row.cost holds the costs: a step looked up gives only the shape, and the costs
        // are restored when they are read.
        bool materialised;
    };

  public:
    explicit Search(const SearchInput& input)
        : in(input),
          message(input.message),
          n(input.message.size()),
          profiles(profilesFor(input.characters)),
          restriction(restrictionOf(input.message, input.characters, input.only, input.schemes)),
          surelyHeld(heldByLastCandidate(input.sizes)) {
        for (size_t k = 0; k < latchCosts.size(); ++k) {
            latchCosts[k] = (restriction.latchable & bitOf(schemeOf(latchEntries[k]))) != 0 ? 1 : unreachable;
        }
        end.length = n;
    }

    bool run(EncodationPlan& plan) {
        // Refused at once where even digit pairs throughout would not fit.
        if (!mayHold(static_cast<int32_t>(in.prefixLength +
                                          (n + mostBytesPerCodeword - 1) / mostBytesPerCodeword))) {
            return false;
        }
        if (!in.only) {
            // The search is compiled for each case, so that the minimal one tests no per-byte
            // restriction and no padded ending, and one that does not remember its steps spends
            // nothing on them. Only the minimal one over every scheme remembers them, which keeps
            // the plug-in small.
            if (in.schemes != everyScheme) {
                return search<false, true, false>(plan);
            }
            return worthRemembering(message, profiles) ? search<false, false, true>(plan)
                                                       : search<false, false, false>(plan);
        }
        if (searchOneScheme(plan, false)) {
            return true;
        }
        // The end of data in a pending state: the triplet closed by a padding value.
        restriction = restrictionOf(message, in.characters, in.only, everyScheme);
        if (searchOneScheme(plan, true)) {
            return true;
        }
        // The chosen scheme wherever it pays, ASCII elsewhere: refuses only what ASCII cannot hold.
        restriction = restrictionOf(message, in.characters, std::nullopt, bitOf(*in.only));
        return search<false, true, false>(plan);
    }

  private:
    // One search compiled for both kinds of endings, which keeps the plug-in small.
    bool searchOneScheme(EncodationPlan& plan, bool pads) {
        restrictedPads = pads;
        if (search<true, false, false>(plan)) {
            return true;
        }
        if (restriction.mustLatchAt == SIZE_MAX) {
            return false;
        }
        // A chosen scheme whose first run cannot end in the allowed symbols: ASCII there.
        restriction.mustLatchAt = SIZE_MAX;
        return search<true, false, false>(plan);
    }

    // Whether remembering the steps (StepCache) pays: shaping a row and storing its step cost
    // more than a step, finding it again saves nearly a whole one. The steps recur soon where the
    // bytes are of two kinds: in words of capitals and spaces nearly every step after the first 70
    // bytes is found again, and 160 bytes of them take a tenth fewer instructions remembered. With
    // a third kind, or digits (whose pairs key their steps by two rows), too few recur in all but
    // long messages, and a message of varied text takes up to twice as many. Judged on the
    // message's first bytes. Bytes of one kind repeat their steps, which RepeatedRows copies.
    static bool worthRemembering(std::span<const uint8_t> message, const ByteProfiles& profiles) {
        constexpr size_t shortest = 160;
        constexpr size_t judged = 64;
        if (message.size() < shortest) {
            return false;
        }
        const uint16_t first = profiles[message[0]].kind;
        uint16_t second = first;
        for (const uint8_t byte : message.first(judged)) {
            const uint16_t kind = profiles[byte].kind;
            if ((kind & digitKind) != 0 || (kind != first && second != first && kind != second)) {
                return false;
            }
            second = kind == first ? second : kind;
        }
        return second != first;
    }

    // restricted: a chosen scheme, whose steps depend on each byte's allowed schemes (and which
    // takes its padded endings from restrictedPads). pads: the padded endings, which a smaller
    // set of schemes than all six allows. remembers: the steps are looked up where the search
    // made them before (never for a restricted one).
    template <bool restricted, bool pads, bool remembers>
    bool search(EncodationPlan& plan) {
        static_assert(!(restricted && (pads || remembers)));
        const bool padded = restricted ? restrictedPads : pads;
        if constexpr (remembers) {
            steps.clear();
        }
        size_t nextBoundTest = 0;
        // The first position whose row the endings read.
        const size_t endRowsFrom = n + 1 - std::min(n + 1, end.rows.size());
        // The first position at which one of the tests after the step is due: one comparison a
        // position instead of three.
        size_t nextTest = 0;
        for (size_t i = 0; i <= n; ++i) {
            if constexpr (remembers) {
                // After a step found, the next ones are likely found too.
                if (i >= 2 && !ring[2]->materialised) {
                    i = replay(i);
                }
            }
            // The positions i - 2, i - 1 and i take turns.
            Position* const oldest = ring[0];
            ring[0] = ring[1];
            ring[1] = ring[2];
            ring[2] = oldest;
            Position& now = *ring[2];
            Row& row = now.row;
            // Decided in a local, stored once: a store of a byte may alias anything, and would make
            // the compiler reload every cost after it.
            Decisions decided;
            if (i == 0) {
                row.cost.fill(unreachable);
                row.cost[AsciiPlain] = static_cast<int32_t>(in.prefixLength);
                row.run = 0;
                decided = startDecisions;
                repeat.position = 0;
                nextRepeatCheck = repeatPeriod;
                // Only AsciiPlain is reached, so nothing unlatches.
                enter<!restricted && !pads>(i, row, decided);
                remember<remembers>(now);
            } else {
                step<restricted, pads, remembers>(i, decided, padded);
            }
            decisions[i] = decided;
            if (restricted && i == restriction.mustLatchAt) {
                for (uint8_t s = AsciiPlain; s <= AsciiTwoAfterEdifact; ++s) {
                    row.cost[s] = unreachable;
                }
            }
            if (i < nextTest) {
                continue;
            }
            if (n - i < end.rows.size()) {
                materialise<remembers>(now);
                end.rows[n - i] = row;
                end.latched[n - i] = decided.latched;
            }
            // Tested at any position (a replay may pass a multiple of the interval): the bound
            // holds at each.
            if (i >= nextBoundTest) {
                if (cannotFit<remembers>(i)) {
                    return false;
                }
                nextBoundTest = i + boundInterval;
            }
            // RepeatedRows copies the repeats of a run of one kind; a search that remembers its
            // steps finds them again instead.
            if constexpr (!restricted && !remembers) {
                if (i == nextRepeatCheck) {
                    if (mayRepeat(i, message, profiles)) {
                        i = skipRepeats(i, ring[1]->row, ring[2]->row, repeat, message, profiles, decisions);
                    }
                    nextRepeatCheck = i + repeatPeriod;
                }
            }
            nextTest = std::min(nextBoundTest, endRowsFrom);
            if constexpr (!restricted && !remembers) {
                nextTest = std::min(nextTest, nextRepeatCheck);
            }
        }
        fillAsciiTails(message, in.characters, restriction, end);
        const EndingBounds bounds = endingBounds(end);
        const std::span<const int32_t> candidates = in.sizes.candidates();
        for (size_t rank = 0; rank < candidates.size(); ++rank) {
            const int32_t capacity =
                DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(candidates[rank])];
            if (capacity < bounds.capacity || !in.sizes.admits(candidates[rank])) {
                continue;
            }
            const std::optional<Ending> ending = bestEnding(end, capacity, padded, bounds);
            if (ending) {
                planOf(*ending, std::span(decisions).first(n + 1), message, profiles, candidates[rank], rank,
                       plan);
                return true;
            }
        }
        return false;
    }

    // Whether no ending can fit the largest allowed symbol: every way to the end passes a state of
    // position i - 1 or i (a digit pair steps over i), and each byte after that takes half a
    // codeword at least. Less two: a triplet or EDIFACT group pending at i may still charge a
    // byte less, and a Base 256 field to the end of the symbol drops a length byte.
    template <bool remembers>
    bool cannotFit(size_t i) {
        int32_t cheapest = leastOf<remembers>(*ring[2]);
        if (i > 0) {
            cheapest = std::min(cheapest, leastOf<remembers>(*ring[1]));
        }
        const auto rest = static_cast<int32_t>((n - i) / mostBytesPerCodeword);
        return !mayHold(cheapest + rest - 2);
    }

    // Whether some allowed symbol may hold this many data codewords. The largest capacity of
    // the allowed symbols is found only for a length that the last candidate may not hold.
    bool mayHold(int32_t length) {
        if (length <= surelyHeld) {
            return true;
        }
        if (!largest) {
            largest = in.sizes.largestCapacity();
        }
        return length <= *largest;
    }

    // The capacity of the last candidate (in the usual order the largest of its shape) where it is
    // allowed, else 0: a length that some allowed symbol surely holds, known without going over
    // every candidate.
    static int32_t heldByLastCandidate(const SymbolSizeChoice& sizes) {
        const std::span<const int32_t> candidates = sizes.candidates();
        if (candidates.empty() || !sizes.admits(candidates.back())) {
            return 0;
        }
        return DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(candidates.back())];
    }

    // A row kept as a shape only has its least cost beside its shape.
    template <bool remembers>
    int32_t leastOf(const Position& position) const {
        if (remembers && position.shape != StepCache::noShape) {
            return steps.leastOf(position.shape, position.ascii);
        }
        const std::array<int32_t, stateCount>& cost = position.row.cost;
        return *std::min_element(cost.begin(), cost.end());
    }

    // The row's shape, where the search remembers its steps.
    template <bool remembers>
    void remember(Position& position) {
        position.materialised = true;
        if constexpr (remembers) {
            position.ascii = position.row.cost[AsciiPlain];
            position.shape = steps.shapeOf(position.row.cost);
        }
    }

    template <bool remembers>
    void materialise(Position& position) const {
        if (remembers && !position.materialised) {
            steps.restore(position.shape, position.ascii, position.row.cost);
            position.materialised = true;
        }
    }

    // The steps from position i on that the cache holds: their decisions stored, their rows
    // kept as shapes only. Returns the first position whose step it does not hold; stops short
    // of the last positions (whose rows the endings read, and the last of which has no latches).
    size_t replay(size_t i) {
        const size_t limit = n + 1 - std::min(n + 1, end.rows.size());
        if (i >= limit) {
            return i;
        }
        // Before the turn of position i: ring[1] holds position i - 2, ring[2] position i - 1.
        Position& pairBefore = *ring[1];
        Position& before = *ring[2];
        StepCache::Standing standing = {pairBefore.shape, before.shape, pairBefore.ascii, before.ascii,
                                        before.row.run};
        const size_t reached = steps.replay(i, limit, message, profiles, decisions, standing);
        if (reached > i) {
            // Written from standing, as position i - 1 (ring[2]) may be reached - 2.
            Position& beforeLast = *ring[1];
            beforeLast.ascii = standing.earlierAscii;
            beforeLast.shape = standing.earlierShape;
            beforeLast.materialised = false;
            Position& last = *ring[2];
            last.row.run = standing.run;
            last.ascii = standing.ascii;
            last.shape = standing.shape;
            last.materialised = false;
        }
        return reached;
    }

    // The step to position i: where the search remembers its steps, looked up when the cache
    // holds it, else computed and stored when the cache can hold it (the last position's has no
    // latches, so it is never stored).
    template <bool restricted, bool pads, bool remembers>
    void step(size_t i, Decisions& decided, bool padded) {
        Position& now = *ring[2];
        if constexpr (!remembers) {
            arriveAndLeave<restricted, !restricted && !pads>(i, now.row, decided, padded);
            enter<!restricted && !pads>(i, now.row, decided);
            return;
        }
        Position& previous = *ring[1];
        const ByteProfile& byte = profiles[message[i - 1]];
        const bool pair = i >= 2 && byte.digit && profiles[message[i - 2]].digit;
        uint64_t key = 0;
        bool keyed = false;
        if (i < n) {
            // Position i - 2 is read only for a pair, as it does not exist before position 2.
            const Position& pairBefore = pair ? *ring[0] : previous;
            keyed = StepCache::keyOf(previous.shape, previous.row.run, byte.kind, pairBefore.shape,
                                     previous.ascii - pairBefore.ascii, pair, key);
        }
        if (keyed) {
            if (const StepCache::Step* known = steps.find(key)) {
                now.ascii = previous.ascii + known->asciiIncrease;
                now.shape = known->shape;
                now.materialised = false;
                now.row.run = known->runGoesOn ? previous.row.run + 1 : 0;
                decided = known->decided;
                return;
            }
        }
        materialise<true>(previous);
        if (pair) {
            materialise<true>(*ring[0]);
        }
        arriveAndLeave<false, !pads>(i, now.row, decided, padded);
        enter<!pads>(i, now.row, decided);
        if (steps.full()) {
            // The shapes numbered so far go, and with them the steps (this one's key among
            // them): the row before, whose costs are at hand, keys no step.
            steps.clear();
            previous.shape = StepCache::noShape;
            keyed = false;
        }
        remember<true>(now);
        if (keyed && now.shape != StepCache::noShape) {
            steps.store(
                {key, now.shape, static_cast<int8_t>(now.ascii - previous.ascii), now.row.run != 0, decided});
        }
    }

    template <bool restricted>
    uint8_t allowedAt(size_t i) const {
        return restricted ? restriction.allowed[i] : everyScheme;
    }

    static void take(int32_t& best, uint8_t& from, int32_t cost, uint8_t edge) {
        if (cost < best) {
            best = cost;
            from = edge;
        }
    }

    // The byte moves every state on to position i, and each state that may unlatch there does
    // so to ASCII: taken in the order of the states, each while its cost is at hand. A state the
    // byte does not reach (left at unreachable) could not make an ASCII state cheaper, so it is
    // not tried.
    // everyLatch: as for enter, whose latch at the position before reached Base 256 there; the
    // field is then not tested for being reached.
    template <bool restricted, bool everyLatch>
    void arriveAndLeave(size_t i, Row& row, Decisions& decided, bool pads) const {
        const Row& previous = ring[1]->row;
        const std::array<int32_t, stateCount>& before = previous.cost;
        std::array<int32_t, stateCount>& cost = row.cost;
        // Each field read once, so that no store of a cost makes the compiler read one again.
        const ByteProfile& byte = profiles[message[i - 1]];
        const uint8_t mask = allowedAt<restricted>(i - 1);

        int32_t plain = unreachable;
        int32_t twoAfter = unreachable;
        uint8_t plainFrom = 0;
        uint8_t twoAfterFrom = 0;
        if ((mask & asciiBit) != 0) {
            const int32_t length = byte.asciiLength;
            // The first way taken as it is: where AsciiPlain was not reached, neither is this.
            plain = before[AsciiPlain] + length;
            plainFrom = edgeFrom(AsciiPlain, oneByte);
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
                const std::array<int32_t, stateCount>& beforePair = ring[0]->row.cost;
                take(plain, plainFrom, beforePair[AsciiPlain] + 1, edgeFrom(AsciiPlain, digitPair));
                take(plain, plainFrom, beforePair[AsciiTwoAfterEdifact] + 1,
                     edgeFrom(AsciiTwoAfterEdifact, digitPair));
                take(twoAfter, twoAfterFrom, beforePair[AsciiOneAfterEdifact] + 1,
                     edgeFrom(AsciiOneAfterEdifact, digitPair));
            }
        }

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
            int32_t whole = 0;  // the cost with no value pending, which may unlatch
            // One value first: the most frequent, tested before the others.
            if (values == 1) {
                // Pending 0 and 1 move up by one at no cost: copied as a pair.
                std::memcpy(&to[1], &from[0], 2 * sizeof(int32_t));
                whole = from[2] + 2;
            } else {
                switch (values) {
                    case 2:
                        to[2] = from[0];
                        whole = from[1] + 2;
                        to[1] = from[2] + 2;
                        break;
                    case 3:
                        whole = from[0] + 2;
                        to[1] = from[1] + 2;
                        to[2] = from[2] + 2;
                        break;
                    default:  // 4: Upper Shift and a shifted character
                        to[1] = from[0] + 2;
                        to[2] = from[1] + 2;
                        whole = from[2] + 4;
                        break;
                }
            }
            to[0] = whole;
            take(plain, plainFrom, whole + 1, edgeFrom(first, samePosition));
        }
        if (pads) {
            // Two values, the padding value Shift 1 and the unlatch.
            for (const uint8_t twoPending : {C40Pending2, TextPending2}) {
                take(plain, plainFrom, cost[twoPending] + 3, edgeFrom(twoPending, samePosition));
            }
        }
        if ((mask & bitOf(Scheme::Edifact)) != 0 && byte.edifact) {
            // Four six-bit values in three codewords: the fourth value costs nothing more.
            const int32_t one = before[EdifactPending0] + 1;
            const int32_t two = before[EdifactPending1] + 1;
            const int32_t three = before[EdifactPending2] + 1;
            const int32_t whole = before[EdifactPending3];
            cost[EdifactPending1] = one;
            cost[EdifactPending2] = two;
            cost[EdifactPending3] = three;
            cost[EdifactPending0] = whole;
            // The unlatch value 31 takes a codeword of its own after a full group of four, shares
            // the last codeword of three values.
            take(plain, plainFrom, two + 1, edgeFrom(EdifactPending2, samePosition));
            take(plain, plainFrom, three, edgeFrom(EdifactPending3, samePosition));
            cost[AsciiOneAfterEdifact] = whole + 1;
            take(twoAfter, twoAfterFrom, one + 1, edgeFrom(EdifactPending1, samePosition));
        } else {
            cost[EdifactPending0] = unreachable;
            cost[EdifactPending1] = unreachable;
            cost[EdifactPending2] = unreachable;
            cost[EdifactPending3] = unreachable;
            cost[AsciiOneAfterEdifact] = unreachable + 1;
        }
        if ((mask & bitOf(Scheme::Base256)) != 0 && byte.base256 &&
            (everyLatch || before[Base256Run] < unreachable)) {
            const int32_t run = previous.run + 1;
            row.run = run;
            // The field reaching 250 bytes costs the second length byte.
            const int32_t field = before[Base256Run] + 1 + (run == longBase256Run ? 1 : 0);
            cost[Base256Run] = field;
            take(plain, plainFrom, field, edgeFrom(Base256Run, samePosition));
        } else {
            cost[Base256Run] = unreachable;
            row.run = 0;
        }
        cost[AsciiPlain] = plain;
        cost[AsciiTwoAfterEdifact] = twoAfter;
        decided.asciiPlainFrom = plainFrom;
        decided.asciiTwoAfterFrom = twoAfterFrom;
    }

    // The latches from the cheapest ASCII state at position i.
    // everyLatch: the minimal search over all six schemes, which latches to each for one codeword.
    template <bool everyLatch>
    void enter(size_t i, Row& row, Decisions& decided) const {
        std::array<int32_t, stateCount>& cost = row.cost;
        decided.latched = 0;
        if (i == n) {
            // Nothing latches at the end; set all the same, as a byte left undefined here costs the
            // compiler more than the store.
            decided.latchSource = AsciiPlain;
            return;
        }
        // The cheapest ASCII state, the first of equals.
        uint8_t source = AsciiPlain;
        int32_t ascii = cost[AsciiPlain];
        take(ascii, source, cost[AsciiOneAfterEdifact], AsciiOneAfterEdifact);
        take(ascii, source, cost[AsciiTwoAfterEdifact], AsciiTwoAfterEdifact);
        decided.latchSource = source;
        uint8_t latched = 0;
        for (size_t k = 0; k < latchCosts.size(); ++k) {
            const size_t entry = latchEntries[k];
            const int32_t latch = everyLatch ? 1 : latchCosts[k];
            if (ascii + latch < cost[entry]) {
                cost[entry] = ascii + latch;
                latched |= bitOf(schemeOf(latchEntries[k]));
            }
        }
        // Latch and a length field of one byte.
        const int32_t base256 = ascii + 2;
        if ((everyLatch || (restriction.latchable & bitOf(Scheme::Base256)) != 0) &&
            (base256 < cost[Base256Run] ||
             (base256 == cost[Base256Run] && row.run > 0 && row.run < longBase256Run))) {
            cost[Base256Run] = base256;
            row.run = 0;
            latched |= bitOf(Scheme::Base256);
        }
        decided.latched = latched;
    }

    const SearchInput& in;
    std::span<const uint8_t> message;
    size_t n;
    const ByteProfiles& profiles;
    // For each position: how the cheapest ways to its states came there. Fixed storage, not
    // initialised: the search writes each position before the walk reads it.
    std::array<Decisions, longestSearchedMessage + 1> decisions;
    SchemeRestriction restriction;
    bool restrictedPads = false;
    // A data length some allowed symbol holds, and the largest data capacity of the allowed
    // symbols, found when the bound first needs it.
    int32_t surelyHeld;
    std::optional<int32_t> largest;
    // The latch into the first state of C40, Text, X12 and EDIFACT: one codeword, or never.
    static constexpr std::array<uint8_t, 4> latchEntries = {C40Pending0, TextPending0, X12Pending0,
                                                            EdifactPending0};
    std::array<int32_t, 4> latchCosts{};
    std::array<Position, 3> positions;
    std::array<Position*, 3> ring = {&positions[0], &positions[1], &positions[2]};
    // The rows skipRepeats compared the last time.
    RowPair repeat;
    size_t nextRepeatCheck = repeatPeriod;
    MessageEnd end;
    StepCache steps;
};

}  // namespace

void SegmentList::push_back(const Segment& segment) {
    if (count == capacity) {
        throw std::logic_error("more segments than codewords");
    }
    items[count++] = segment;
}

void SegmentList::reverse() {
    std::reverse(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(count));
}

bool searchEncodation(const SearchInput& input, EncodationPlan& plan) {
    // Keeps the message within the decisions' fixed storage; the search refuses what the allowed
    // symbols cannot hold.
    const size_t cheapest = (input.message.size() + mostBytesPerCodeword - 1) / mostBytesPerCodeword;
    if (input.prefixLength + cheapest > largestDataCapacity) {
        return false;
    }
    return Search(input).run(plan);
}

}  // namespace dmx
