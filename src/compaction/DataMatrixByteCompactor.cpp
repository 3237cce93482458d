#include "compaction/DataMatrixByteCompactor.h"

#include <cstddef>

#include "iso16022/Codewords.h"
namespace dmx {

namespace {

using codeword::latchToBase256;
using codeword::longestShortBase256Field;

// Up to this many bytes the length field is one byte; above it, two.
// The longest field a two-byte length can describe inside the largest symbol (1558 codewords).
constexpr size_t longestField = 1555;

size_t lengthFieldSize(size_t length) {
    return length <= longestShortBase256Field ? 1 : 2;
}

}  // namespace

void DataMatrixByteCompactor::measure(ByteView message, const MessageTally& /*tally*/) {
    const size_t length = message.size();
    if (length == 0 || length > longestField) {
        refuse();
        return;
    }
    settle(prefixLength() + 1 + lengthFieldSize(length) + length);
}

void DataMatrixByteCompactor::write(ByteView message, uint8_t* out) const {
    uint8_t* end = writePrefix(out);
    *end++ = latchToBase256;
    const auto append = [out, &end](size_t value) {
        const auto position = static_cast<int32_t>(end - out) + 1;
        *end++ = static_cast<uint8_t>(randomize255(static_cast<int32_t>(value), position));
    };
    const size_t length = message.size();
    if (lengthFieldSize(length) == 1) {
        append(length);
    } else {
        append(length / 250 + 249);
        append(length % 250);
    }
    Base256Randomizer randomizer(static_cast<int32_t>(end - out) + 1);
    for (const uint8_t byte : message) {
        *end++ = randomizer.next(byte);
    }
    padAfter(out, end);
}

Base256Randomizer::Base256Randomizer(int32_t position)
    : pseudoRandom(static_cast<uint32_t>(DataMatrixByteCompactor::randomize255(0, position))) {}

int32_t DataMatrixByteCompactor::randomize255(int32_t value, int32_t position) {
    // 64-bit product: the position is any int32 a caller passes.
    const auto pseudoRandom = static_cast<int32_t>((int64_t{149} * position) % 255) + 1;
    const int32_t randomized = (value & 0xFF) + pseudoRandom;
    return randomized > 255 ? randomized - 256 : randomized;
}

}  // namespace dmx
