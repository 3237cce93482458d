#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "compaction/SchemeCharacters.h"
#include "core/SymbolSizeChoice.h"

namespace dmx {

// Message bytes begin to end - 1 in one scheme. A segment in a scheme other than ASCII is entered
// by its latch and left by its unlatch (Base 256: by its length field).
struct Segment {
    Scheme scheme = Scheme::Ascii;
    size_t begin = 0;
    size_t end = 0;
};

// The shortest way found: the segments in message order, the symbol, and the number of data
// codewords before the pads, prefix included.
struct EncodationPlan {
    std::vector<Segment> segments;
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
// fewest codewords in it. Nothing when no allowed symbol holds the message. A chosen scheme that
// cannot end in the allowed symbols under its own restriction is widened step by step (the
// triplet closed by a padding value, then every byte free to go in ASCII), so that it refuses
// only what ASCII alone cannot hold.
std::optional<EncodationPlan> searchEncodation(const SearchInput& input);

}  // namespace dmx
