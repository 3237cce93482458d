#include "compaction/MessageTally.h"

namespace dmx {

namespace {

using Encodation = DataMatrixTripletEncodation;

// Every count of a counted message fits its packed field: at most four values a byte.
static_assert(4 * MessageTally::longestCounted < (size_t{1} << Encodation::packedBits));

}  // namespace

MessageTally MessageTally::of(ByteView message) {
    MessageTally tally;
    tally.length = message.size();
    if (tally.length > longestCounted) {
        return tally;
    }
    tally.counted = true;
    uint64_t packed = 0;
    size_t highBytes = 0;
    size_t pairs = 0;
    // 1 while the digit before is not yet paired: greedy pairing from the left, as ASCII writes.
    size_t unpairedDigit = 0;
    for (const uint8_t byte : message) {
        packed += Encodation::packedValueCounts[byte];
        highBytes += byte >> 7;
        const size_t digit = static_cast<uint8_t>(byte - '0') < 10 ? 1 : 0;
        pairs += digit & unpairedDigit;
        unpairedDigit = digit & (unpairedDigit ^ 1);
    }
    tally.highBytes = highBytes;
    tally.digitPairs = pairs;
    constexpr uint64_t fieldMask = (uint64_t{1} << Encodation::packedBits) - 1;
    for (size_t set = 0; set < tally.values.size(); ++set) {
        tally.values[set] = static_cast<size_t>((packed >> (Encodation::packedBits * set)) & fieldMask);
    }
    return tally;
}

size_t MessageTally::tripletValues(TripletSet set) const {
    const size_t sum = values[static_cast<size_t>(set)];
    // C40 and Text carry every byte. X12 gives one value to each byte it carries: fewer values than
    // bytes means a byte outside the set.
    if (set == TripletSet::X12 && sum != length) {
        return 0;
    }
    return sum;
}

}  // namespace dmx
