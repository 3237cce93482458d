#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "compaction/DataMatrixTripletEncodation.h"
#include "core/ByteVector.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace dmx {

// What the compactors need to know of a whole message to choose their symbols, gathered in one
// pass for all of them: the ASCII codewords and the values in each triplet set.
class MessageTally {
  public:
    // No message longer than this fits any scheme (ASCII, the densest, takes two digits a
    // codeword); longer ones are not read.
    static constexpr size_t longestCounted =
        2 *
        static_cast<size_t>(
            DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(DataMatrixSymbolTable::largestSquare)]);

    static MessageTally of(ByteView message);

    // False for a message longer than longestCounted, which every scheme refuses.
    bool isCounted() const { return counted; }
    // The ASCII codewords of the message: digit pairs in one, bytes from 128 up in two.
    size_t asciiCodewords() const { return length + highBytes - digitPairs; }
    // The message's values in the set, or 0 when some byte of it is outside the set (a message
    // the set cannot encode either way, as the empty one).
    size_t tripletValues(TripletSet set) const;

  private:
    bool counted = false;
    size_t length = 0;
    size_t highBytes = 0;
    size_t digitPairs = 0;
    std::array<size_t, 3> values{};
};

}  // namespace dmx
