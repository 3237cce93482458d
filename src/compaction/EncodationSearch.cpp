#include "compaction/EncodationSearch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <tuple>

#include "compaction/EncodationStates.h"
#include "compaction/EndOfData.h"
#include "compaction/OneSchemeRuns.h"
#include "compaction/PlanWalk.h"
#include "compaction/RepeatedRows.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace dmx {

namespace {

using namespace encodation;

// The cheapest scheme, ASCII digit pairs, takes half a codeword a byte.
constexpr size_t mostBytesPerCodeword = 2;
// How many positions apart the search tests whether the message can still fit.
constexpr size_t boundInterval = 32;

// The shortest path over the states, one row of costs per position, of which three are kept.
class Search {
  public:
    Search(const SearchInput& input, int32_t largestCapacity)
        : in(input),
          message(input.message),
          n(input.message.size()),
          profiles(profilesFor(input.characters)),
          restriction(restrictionOf(input.message, input.characters, input.only, input.schemes)),
          largest(largestCapacity) {
        for (size_t k = 0; k < latchCosts.size(); ++k) {
            latchCosts[k] = (restriction.latchable & bitOf(schemeOf(latchEntries[k]))) != 0 ? 1 : unreachable;
        }
        end.length = n;
    }

    bool run(EncodationPlan& plan) {
        if (!in.only) {
            // The search is compiled for each case, so that the minimal one tests no per-byte
            // restriction and no padded ending.
            return in.schemes == everyScheme ? search<false, false>(plan) : search<false, true>(plan);
        }
        if (searchOneScheme<false>(plan)) {
            return true;
        }
        // The end of data in a pending state: the triplet closed by a padding value.
        restriction = restrictionOf(message, in.characters, in.only, everyScheme);
        if (searchOneScheme<true>(plan)) {
            return true;
        }
        // The chosen scheme wherever it pays, ASCII elsewhere: refuses only what ASCII cannot hold.
        restriction = restrictionOf(message, in.characters, std::nullopt, bitOf(*in.only));
        return search<false, true>(plan);
    }

  private:
    template <bool pads>
    bool searchOneScheme(EncodationPlan& plan) {
        if (search<true, pads>(plan)) {
            return true;
        }
        if (restriction.mustLatchAt == SIZE_MAX) {
            return false;
        }
        // A chosen scheme whose first run cannot end in the allowed symbols: ASCII there.
        restriction.mustLatchAt = SIZE_MAX;
        return search<true, pads>(plan);
    }

    template <bool restricted, bool pads>
    bool search(EncodationPlan& plan) {
        for (size_t i = 0; i <= n; ++i) {
            // The rows of i - 2, i - 1 and i take turns.
            Row* const oldest = ring[0];
            ring[0] = ring[1];
            ring[1] = ring[2];
            ring[2] = oldest;
            Row& row = *ring[2];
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
            } else {
                arrive<restricted>(i, row, decided);
            }
            leaveAndEnter<!restricted && !pads, pads>(i, row, decided);
            decisions[i] = decided;
            if (restricted && i == restriction.mustLatchAt) {
                for (uint8_t s = AsciiPlain; s <= AsciiTwoAfterEdifact; ++s) {
                    row.cost[s] = unreachable;
                }
            }
            if (n - i < end.rows.size()) {
                end.rows[n - i] = row;
                end.latched[n - i] = decided.latched;
            }
            if (i % boundInterval == 0 && cannotFit(i)) {
                return false;
            }
            if constexpr (!restricted) {
                if (i == nextRepeatCheck) {
                    i = skipRepeats(i, *ring[1], *ring[2], repeat, message, profiles, decisions);
                    nextRepeatCheck = i + repeatPeriod;
                }
            }
        }
        fillAsciiTails(message, in.characters, restriction, end);
        const int32_t smallest = smallestFittingCapacity(end);
        const std::span<const int32_t> candidates = in.sizes.candidates();
        for (size_t rank = 0; rank < candidates.size(); ++rank) {
            const int32_t capacity =
                DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(candidates[rank])];
            if (capacity < smallest || !in.sizes.admits(candidates[rank])) {
                continue;
            }
            const std::optional<Ending> ending = bestEnding(end, capacity, pads);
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
    bool cannotFit(size_t i) const {
        const std::array<int32_t, stateCount>& now = ring[2]->cost;
        const std::array<int32_t, stateCount>& before = ring[1]->cost;
        int32_t cheapest = *std::min_element(now.begin(), now.end());
        if (i > 0) {
            cheapest = std::min(cheapest, *std::min_element(before.begin(), before.end()));
        }
        const auto rest = static_cast<int32_t>((n - i) / mostBytesPerCodeword);
        return cheapest + rest - 2 > largest;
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

    template <bool restricted>
    void arrive(size_t i, Row& row, Decisions& decided) const {
        const Row& previous = *ring[1];
        const std::array<int32_t, stateCount>& before = previous.cost;
        std::array<int32_t, stateCount>& cost = row.cost;
        // A copy, which the stores of costs cannot alias.
        const ByteProfile byte = profiles[message[i - 1]];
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
            // One value first: the most frequent, tested before the others.
            if (values == 1) {
                to[1] = from[0];
                to[2] = from[1];
                to[0] = from[2] + 2;
                continue;
            }
            switch (values) {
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
    // everyLatch: the minimal search over all six schemes, which latches to each for one codeword.
    template <bool everyLatch, bool pads>
    void leaveAndEnter(size_t i, Row& row, Decisions& decided) const {
        std::array<int32_t, stateCount>& cost = row.cost;
        int32_t plain = cost[AsciiPlain];
        for (const uint8_t first : {C40Pending0, TextPending0, X12Pending0}) {
            take(plain, decided.asciiPlainFrom, cost[first] + 1, edgeFrom(first, samePosition));
        }
        if constexpr (pads) {
            // Two values, the padding value Shift 1 and the unlatch.
            for (const uint8_t twoPending : {C40Pending2, TextPending2}) {
                take(plain, decided.asciiPlainFrom, cost[twoPending] + 3, edgeFrom(twoPending, samePosition));
            }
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
            const int32_t latch = everyLatch ? 1 : latchCosts[k];
            if (ascii + latch < cost[entry]) {
                cost[entry] = ascii + latch;
                latched |= bitOf(schemeOf(latchEntries[k]));
            }
        }
        decided.latched = latched;
        // Latch and a length field of one byte.
        const int32_t base256 = ascii + 2;
        if ((everyLatch || (restriction.latchable & bitOf(Scheme::Base256)) != 0) &&
            (base256 < cost[Base256Run] ||
             (base256 == cost[Base256Run] && row.run > 0 && row.run < longBase256Run))) {
            cost[Base256Run] = base256;
            row.run = 0;
            decided.latched |= bitOf(Scheme::Base256);
        }
    }

    const SearchInput& in;
    std::span<const uint8_t> message;
    size_t n;
    const ByteProfiles& profiles;
    // For each position: how the cheapest ways to its states came there. Fixed storage, not
    // initialised: the search writes each position before the walk reads it.
    std::array<Decisions, longestSearchedMessage + 1> decisions;
    SchemeRestriction restriction;
    // The largest data capacity of the allowed symbols.
    int32_t largest;
    // The latch into the first state of C40, Text, X12 and EDIFACT: one codeword, or never.
    static constexpr std::array<uint8_t, 4> latchEntries = {C40Pending0, TextPending0, X12Pending0,
                                                            EdifactPending0};
    std::array<int32_t, 4> latchCosts{};
    // Not initialised, as the decisions: row 0 is set before any row is read.
    std::array<Row, 3> rows;
    std::array<Row*, 3> ring = {&rows[0], &rows[1], &rows[2]};
    MessageEnd end;
    // The rows skipRepeats compared the last time.
    RowPair repeat;
    size_t nextRepeatCheck = repeatPeriod;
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
    // Also keeps the message within the decisions' fixed storage.
    const size_t cheapest = (input.message.size() + mostBytesPerCodeword - 1) / mostBytesPerCodeword;
    const int32_t largest = input.sizes.largestCapacity();
    if (input.prefixLength + cheapest > static_cast<size_t>(largest)) {
        return false;
    }
    return Search(input, largest).run(plan);
}

}  // namespace dmx
