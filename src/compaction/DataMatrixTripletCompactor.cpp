#include "compaction/DataMatrixTripletCompactor.h"

#include <array>
#include <cstddef>

#include "iso16022/Codewords.h"
namespace dmx {

namespace {

using codeword::unlatch;

size_t asciiLength(uint8_t byte) {
    return byte < 128 ? 1 : 2;
}

// Writes the byte's ASCII codewords at out; returns the end of what was written.
uint8_t* appendAscii(uint8_t* out, uint8_t byte) {
    if (byte < 128) {
        *out++ = static_cast<uint8_t>(byte + 1);
    } else {
        *out++ = codeword::upperShift;
        *out++ = static_cast<uint8_t>(byte - 127);
    }
    return out;
}

}  // namespace

void DataMatrixTripletCompactor::measure(ByteView message, const MessageTally& tally) {
    const size_t totalValues = tally.tripletValues(encodation.set);
    refuse();
    const size_t count = message.size();
    if (count > maxCharacters) {
        return;
    }
    // No fall-back to ASCII inside the data: a byte outside the character set refuses the message.
    if (totalValues < 3) {
        return;
    }

    // The triplets take the longest run of leading characters whose values fill whole triplets;
    // the first character is always part of it.
    const std::array<TripletValueList, 256>& table = encodation.characters;
    size_t leading = count;
    size_t tripletValues = totalValues;
    while (tripletValues % 3 != 0 && leading > 1) {
        --leading;
        tripletValues -= table[message[leading]].size;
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
    const size_t remaining = capacityOf(firstChoice) - tripletLength;
    const size_t leftValues = totalValues - tripletValues;

    // The end of data decides the final length and symbol before anything is written.
    taken = leading;
    if (leading == count) {
        // A full symbol needs no unlatch: the data simply ends.
        dataEnd = remaining > 0 ? DataEnd::UnlatchAndAscii : DataEnd::SymbolFull;
        settleOn(firstChoice);
        return;
    }
    if (remaining == 1 && leftValues == 1) {
        // One basic-set character and one free codeword: that character in ASCII, no unlatch.
        dataEnd = DataEnd::LastAsAscii;
        settleOn(firstChoice);
        return;
    }
    dataEnd = DataEnd::UnlatchAndAscii;
    size_t length = tripletLength + 1;
    for (size_t i = leading; i < count; ++i) {
        length += asciiLength(message[i]);
    }
    settle(length);
}

void DataMatrixTripletCompactor::write(ByteView message, uint8_t* out) const {
    uint8_t* end = writePrefix(out);
    *end++ = encodation.latch;
    const std::array<TripletValueList, 256>& table = encodation.characters;
    const auto emit = [&end](uint32_t triplet) {
        const uint32_t packed = triplet + 1;
        *end++ = static_cast<uint8_t>(packed >> 8);
        *end++ = static_cast<uint8_t>(packed & 0xFF);
    };
    uint32_t pending = 0;
    uint32_t filled = 0;
    size_t i = 0;
    while (i < taken) {
        // The usual case first: three characters of one value each, on a triplet boundary, make
        // one triplet straight away.
        if (filled == 0 && i + 3 <= taken) {
            const TripletValueList& a = table[message[i]];
            const TripletValueList& b = table[message[i + 1]];
            const TripletValueList& c = table[message[i + 2]];
            if ((a.size | b.size | c.size) == 1) {  // every size is at least 1
                emit(1600u * a.value[0] + 40u * b.value[0] + c.value[0]);
                i += 3;
                continue;
            }
        }
        const TripletValueList& values = table[message[i]];
        for (size_t j = 0; j < values.size; ++j) {
            pending = 40 * pending + values.value[j];
            if (++filled == 3) {
                emit(pending);
                pending = 0;
                filled = 0;
            }
        }
        ++i;
    }
    if (dataEnd == DataEnd::LastAsAscii) {
        end = appendAscii(end, message[taken]);
    } else if (dataEnd == DataEnd::UnlatchAndAscii) {
        *end++ = unlatch;
        for (size_t i = taken; i < message.size(); ++i) {
            end = appendAscii(end, message[i]);
        }
    }
    padAfter(out, end);
}

}  // namespace dmx
