#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "compaction/SchemeCharacters.h"
#include "core/SymbolSizeChoice.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace dmx {

// The most data codewords of any symbol.
constexpr size_t largestDataCapacity =
    DataMatrixSymbolTable::dataCodewords[DataMatrixSymbolTable::largestSquare];
// The longest message a search takes: two bytes a codeword (digit pairs) in the largest symbol.
constexpr size_t longestSearchedMessage = 2 * largestDataCapacity;

// Message bytes begin to end - 1 in one scheme. A segment in a scheme other than ASCII is entered
// by its latch and left by its unlatch (Base 256: by its length field).
struct Segment {
    Scheme scheme;
    uint16_t begin;
    uint16_t end;
};
static_assert(longestSearchedMessage <= UINT16_MAX);

// The segments of a plan in fixed storage, so that a search allocates nothing. Every segment
// holds a codeword of its own (a latch, or an ASCII byte), so no plan has more of them than the
// largest symbol has data codewords.
class SegmentList {
  public:
    static constexpr size_t capacity = largestDataCapacity;

    SegmentList() = default;
    // Copies only the segments it holds: the rest of the storage is never written.
    SegmentList(const SegmentList& other) : count(other.count) {
        std::copy(other.begin(), other.end(), items.begin());
    }
    SegmentList& operator=(const SegmentList& other) {
        count = other.count;
        std::copy(other.begin(), other.end(), items.begin());
        return *this;
    }

    // Throws std::logic_error past the capacity, which no plan reaches.
    void push_back(const Segment& segment);
    void reverse();
    void clear() { count = 0; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const Segment& operator[](size_t k) const { return items[k]; }
    const Segment* begin() const { return items.data(); }
    const Segment* end() const { return items.data() + count; }

  private:
    std::array<Segment, capacity> items;  // not initialised: only the first count are read
    size_t count = 0;
};

// The shortest way found: the segments in message order, the symbol, and the number of data
// codewords before the pads, prefix included.
struct EncodationPlan {
    SegmentList segments;
    // The last segment is ASCII entered without an unlatch: the return to ASCII that decoders
    // make when one codeword (C40, Text, X12) or at most two (EDIFACT) remain in the symbol.
    bool impliedUnlatch = false;
    int32_t symbolIndex = -1;
    // The place of the symbol among the allowed sizes, most preferred first.
    size_t candidateRank = 0;
    size_t dataLength = 0;
};

struct SearchInput {
    std::span<const uint8_t> message;
    SchemeCharacters characters;
    // Codewords written before the message, in ASCII.
    size_t prefixLength = 0;
    SymbolSizeChoice sizes;
    // Empty: every scheme at every position. A scheme: the message in that scheme, ASCII only for
    // the bytes it cannot carry and where the end of data (or of a run before such a byte) is
    // shorter in ASCII.
    std::optional<Scheme> only;
    // Without a chosen scheme: the schemes the search may latch to (ASCII is always in it). A
    // smaller set than all six also allows the endings that close a triplet with a padding value.
    SchemeSet schemes = everyScheme;
};

// A shortest-path search over the encodation states (scheme, values pending in a C40, Text or X12
// triplet or an EDIFACT quadruple, Base 256 run length) with a fixed number of states per byte:
// the first allowed symbol that some sequence of latches, shifts and unlatches fits, and the
// fewest codewords in it: fills plan and returns true, or returns false when no allowed symbol
// holds the message. A message that cannot fit is refused as soon as the codewords so far and the
// fewest the rest can take exceed every allowed symbol. A chosen scheme that cannot end in the
// allowed symbols under its own restriction is widened step by step (the triplet closed by a
// padding value, then every byte free to go in ASCII), so that it refuses only what ASCII alone
// cannot hold. Keeps its decisions and its cache of steps (StepCache) on the stack, about 37 KB
// in all, and allocates nothing.
bool searchEncodation(const SearchInput& input, EncodationPlan& plan);

}  // namespace dmx
