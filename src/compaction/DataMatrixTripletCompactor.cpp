#include "compaction/DataMatrixTripletCompactor.h"

#include <array>
#include <cstddef>

#include "compaction/DataMatrixPadder.h"
#include "core/DataMatrixSymbolTable.h"

namespace dmx {

namespace {

constexpr uint8_t unlatch = 254;
constexpr uint8_t asciiUpperShift = 235;

constexpr size_t capacity(int32_t symbolIndex) {
    return static_cast<size_t>(DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(symbolIndex)]);
}

size_t asciiLength(uint8_t byte) {
    return byte < 128 ? 1 : 2;
}

// Writes the byte's ASCII codewords at out; returns the end of what was written.
uint8_t* appendAscii(uint8_t* out, uint8_t byte) {
    if (byte < 128) {
        *out++ = static_cast<uint8_t>(byte + 1);
    } else {
        *out++ = asciiUpperShift;
        *out++ = static_cast<uint8_t>(byte - 127);
    }
    return out;
}

}  // namespace

void DataMatrixTripletCompactor::compactIn(ByteView message, const DataMatrixTripletEncodation& encodation) {
    restart();
    symbolIndex = -1;
    // Every character takes at least one value, so n characters need at least 1 + 2n/3 codewords
    // whichever way the data ends; longer messages never fit and are rejected before any work.
    constexpr size_t maxCharacters = 3 * (largestSquareCapacity - 1) / 2;
    const size_t count = message.size();
    if (count > maxCharacters) {
        return;
    }

    const uint8_t* const bytes = message.data();
    const std::array<TripletValueList, 256>& table = encodation.characters;
    size_t totalValues = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t size = table[bytes[i]].size;
        if (size == 0) {
            return;  // outside the character set: no fall-back to ASCII inside the data
        }
        totalValues += size;
    }
    if (totalValues < 3) {
        return;
    }

    // The triplets take the longest run of leading characters whose values fill whole triplets;
    // the first character is always part of it.
    size_t taken = count;
    size_t tripletValues = totalValues;
    while (tripletValues % 3 != 0 && taken > 1) {
        --taken;
        tripletValues -= table[bytes[taken]].size;
    }
    if (tripletValues % 3 != 0) {
        // No such run (A, space, a in C40): the ASCII stream is shorter in any case.
        return;
    }

    // The prefix, the latch and two codewords per triplet.
    const size_t tripletLength = prefixLength() + 1 + tripletValues / 3 * 2;
    if (tripletLength > largestSquareCapacity) {
        return;
    }
    const int32_t firstChoice = selectSymbolIndex(static_cast<int32_t>(tripletLength));
    if (firstChoice < 0) {
        return;  // only where the frame allows no symbol as large as the largest square
    }
    const size_t remaining = capacity(firstChoice) - tripletLength;
    const size_t leftValues = totalValues - tripletValues;

    // The end of data decides the final length and symbol before anything is written.
    const bool allInTriplets = taken == count;
    // One basic-set character and one free codeword: that character in ASCII, no unlatch.
    const bool lastAsAscii = !allInTriplets && remaining == 1 && leftValues == 1;
    int32_t finalIndex = firstChoice;
    if (!allInTriplets && !lastAsAscii) {
        size_t length = tripletLength + 1;
        for (size_t i = taken; i < count; ++i) {
            length += asciiLength(bytes[i]);
        }
        if (length > largestSquareCapacity) {
            return;
        }
        finalIndex = selectSymbolIndex(static_cast<int32_t>(length));
        if (finalIndex < 0) {
            return;
        }
    }

    // The stream is written through a pointer into the symbol's capacity, after the prefix, then
    // cut to its length for the padder.
    codewords.resize(capacity(finalIndex));
    uint8_t* out = codewords.data() + prefixLength();
    *out++ = encodation.latch;
    uint32_t packed = 0;
    uint32_t filled = 0;
    for (size_t i = 0; i < taken; ++i) {
        const TripletValueList& values = table[bytes[i]];
        for (size_t j = 0; j < values.size; ++j) {
            packed = 40 * packed + values.value[j];
            if (++filled == 3) {
                ++packed;
                *out++ = static_cast<uint8_t>(packed >> 8);
                *out++ = static_cast<uint8_t>(packed & 0xFF);
                packed = 0;
                filled = 0;
            }
        }
    }
    if (lastAsAscii) {
        out = appendAscii(out, bytes[taken]);
    } else if (!allInTriplets || remaining > 0) {
        // A full symbol needs no unlatch: the data simply ends.
        *out++ = unlatch;
        for (size_t i = taken; i < count; ++i) {
            out = appendAscii(out, bytes[i]);
        }
    }
    codewords.resize(static_cast<size_t>(out - codewords.data()));
    DataMatrixPadder().pad(codewords, finalIndex);
    symbolIndex = finalIndex;
    successful = true;
}

}  // namespace dmx
