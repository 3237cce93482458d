#include "compaction/DataMatrixAsciiCompactor.h"

#include <cstddef>

#include "compaction/Gs1ElementString.h"

namespace dmx {

namespace {

constexpr uint8_t fnc1 = 232;
constexpr uint8_t upperShift = 235;
constexpr uint8_t digitPairBase = 130;

bool isDigit(uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

}  // namespace

void DataMatrixAsciiCompactor::compact(ByteView message) {
    restart();
    // Text takes at most one codeword a byte, and the leading FNC1.
    reserveFor(message.size() + 1);
    if (gs1Mode && !message.empty()) {
        codewords.push_back(fnc1);
    }
    const size_t length = message.size();
    // Past the largest symbol's capacity the result is known; no need to encode the rest.
    for (size_t i = 0; i < length && codewords.size() <= largestSquareCapacity; ++i) {
        const uint8_t byte = message[i];
        if (gs1Mode && byte == gs1Separator) {
            codewords.push_back(fnc1);
        } else if (isDigit(byte) && i + 1 < length && isDigit(message[i + 1])) {
            const int pair = (byte - '0') * 10 + (message[i + 1] - '0');
            codewords.push_back(static_cast<uint8_t>(digitPairBase + pair));
            ++i;
        } else if (byte < 128) {
            codewords.push_back(static_cast<uint8_t>(byte + 1));
        } else {
            codewords.push_back(upperShift);
            codewords.push_back(static_cast<uint8_t>(byte - 127));
        }
    }
    finishWithPadding();
}

}  // namespace dmx
