#include "compaction/DataMatrixAsciiCompactor.h"

#include <cstddef>

#include "compaction/Gs1ElementString.h"
#include "iso16022/Codewords.h"

namespace dmx {

namespace {

using codeword::digitPairBase;
using codeword::fnc1;
using codeword::upperShift;

bool isDigit(uint8_t byte) {
    return static_cast<uint8_t>(byte - '0') < 10;
}

}  // namespace

void DataMatrixAsciiCompactor::measure(ByteView message, const MessageTally& tally) {
    if (!tally.isCounted()) {
        refuse();
        return;
    }
    // A separator in GS1 mode is FNC1 in place of its ASCII codeword, one codeword either way, so
    // the tally holds; only the opening FNC1 comes on top.
    settle(prefixLength() + (opensWithFnc1(message) ? 1 : 0) + tally.asciiCodewords());
}

void DataMatrixAsciiCompactor::compact(ByteView message) {
    compactInto(message, streamData());
}

void DataMatrixAsciiCompactor::compactInto(ByteView message, uint8_t* out) {
    // Past the largest symbol's capacity the result is known; no need to encode the rest.
    settleStream(out, writeData<true>(message, out));
}

void DataMatrixAsciiCompactor::write(ByteView message, uint8_t* out) const {
    padAfter(out, writeData<false>(message, out));
}

template <bool bounded>
uint8_t* DataMatrixAsciiCompactor::writeData(ByteView message, uint8_t* out) const {
    uint8_t* end = writePrefix(out);
    if (opensWithFnc1(message)) {
        *end++ = fnc1;
    }
    const size_t length = message.size();
    const uint8_t* const last = out + largestSquareCapacity;
    // A local copy: the byte stores could alias the member, which would be read again each time.
    const bool separatorsAsFnc1 = gs1Mode;
    for (size_t i = 0; i < length && (!bounded || end <= last); ++i) {
        const uint8_t byte = message[i];
        // Digit pairs first, the most frequent case where they occur; the separator is no digit.
        if (isDigit(byte) && i + 1 < length && isDigit(message[i + 1])) {
            const int pair = (byte - '0') * 10 + (message[i + 1] - '0');
            *end++ = static_cast<uint8_t>(digitPairBase + pair);
            ++i;
        } else if (separatorsAsFnc1 && byte == gs1Separator) {
            *end++ = fnc1;
        } else if (byte < 128) {
            *end++ = static_cast<uint8_t>(byte + 1);
        } else {
            *end++ = upperShift;
            *end++ = static_cast<uint8_t>(byte - 127);
        }
    }
    return end;
}

}  // namespace dmx
