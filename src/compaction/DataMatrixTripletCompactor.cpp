#include "compaction/DataMatrixTripletCompactor.h"

#include <array>
#include <cstddef>
#include <vector>

#include "compaction/DataMatrixPadder.h"
#include "symbol/DataMatrixSymbolTable.h"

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

void appendAscii(ByteVector& codewords, uint8_t byte) {
    if (byte < 128) {
        codewords.push_back(static_cast<uint8_t>(byte + 1));
    } else {
        codewords.push_back(asciiUpperShift);
        codewords.push_back(static_cast<uint8_t>(byte - 127));
    }
}

}  // namespace

void DataMatrixTripletCompactor::compactIn(const ByteVector& message,
                                           const DataMatrixTripletEncodation& encodation) {
    restart();
    symbolIndex = -1;
    // Every character takes at least one value, so n characters need at least 1 + 2n/3 codewords
    // whichever way the data ends; longer messages never fit and are rejected before any work.
    constexpr size_t maxCharacters = 3 * (largestSquareCapacity - 1) / 2;
    const size_t count = message.size();
    if (count > maxCharacters) {
        return;
    }

    std::vector<EncodedCharacter> characters;
    characters.reserve(count);
    size_t totalValues = 0;
    for (const uint8_t byte : message) {
        const TripletValueList& values = encodation.characters[byte];
        if (values.size == 0) {
            return;  // outside the character set: no fall-back to ASCII inside the data
        }
        characters.push_back({byte, values});
        totalValues += values.size;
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
        tripletValues -= characters[taken].values.size;
    }
    if (tripletValues % 3 != 0) {
        // No such run (A, space, a in C40): the ASCII stream is shorter in any case.
        return;
    }

    const size_t tripletLength = 1 + tripletValues / 3 * 2;  // latch and two codewords per triplet
    if (tripletLength > largestSquareCapacity) {
        return;
    }
    const int32_t firstChoice = selectSymbolIndex(static_cast<int32_t>(tripletLength));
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
            length += asciiLength(characters[i].character);
        }
        if (length > largestSquareCapacity) {
            return;
        }
        finalIndex = selectSymbolIndex(static_cast<int32_t>(length));
    }

    codewords.reserve(capacity(finalIndex));
    codewords.push_back(encodation.latch);
    std::array<uint32_t, 3> triplet{};
    size_t filled = 0;
    for (size_t i = 0; i < taken; ++i) {
        const TripletValueList& values = characters[i].values;
        for (size_t j = 0; j < values.size; ++j) {
            triplet[filled++] = values.value[j];
            if (filled == triplet.size()) {
                const uint32_t packed = 1600 * triplet[0] + 40 * triplet[1] + triplet[2] + 1;
                codewords.push_back(static_cast<uint8_t>(packed >> 8));
                codewords.push_back(static_cast<uint8_t>(packed & 0xFF));
                filled = 0;
            }
        }
    }

    if (lastAsAscii) {
        appendAscii(codewords, characters[taken].character);
    } else if (!allInTriplets || remaining > 0) {
        // A full symbol needs no unlatch: the data simply ends.
        codewords.push_back(unlatch);
        for (size_t i = taken; i < count; ++i) {
            appendAscii(codewords, characters[i].character);
        }
    }
    DataMatrixPadder().pad(codewords, finalIndex);
    symbolIndex = finalIndex;
    successful = true;
}

}  // namespace dmx
