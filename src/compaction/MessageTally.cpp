#include "compaction/MessageTally.h"

namespace dmx {

namespace {

using Encodation = DataMatrixTripletEncodation;

// Per byte, everything the pass counts, side by side in one word so that one addition a byte sums
// it all: the value counts in C40, Text and X12, whether ASCII needs Upper Shift for it, and
// whether it is a digit (whose field's sum is not read: the digit of the byte is).
struct Field {
    int shift;
    int bits;
};
constexpr Field c40Field = {0, 14};
constexpr Field textField = {14, 14};
constexpr Field x12Field = {28, 12};
constexpr Field upperShiftField = {40, 12};
constexpr Field digitField = {52, 12};
constexpr std::array<Field, 3> tripletFields = {c40Field, textField, x12Field};

// Each field holds its sum over a counted message: at most four values a byte, one for X12.
static_assert(4 * MessageTally::longestCounted < (size_t{1} << c40Field.bits));
static_assert(4 * MessageTally::longestCounted < (size_t{1} << textField.bits));
static_assert(MessageTally::longestCounted < (size_t{1} << x12Field.bits));
static_assert(MessageTally::longestCounted < (size_t{1} << upperShiftField.bits));
static_assert(MessageTally::longestCounted < (size_t{1} << digitField.bits));
static_assert(digitField.shift + digitField.bits == 64, "the digit field is the top one");

constexpr uint64_t in(Field field, uint64_t value) {
    return value << field.shift;
}

constexpr size_t read(uint64_t packed, Field field) {
    return static_cast<size_t>((packed >> field.shift) & ((uint64_t{1} << field.bits) - 1));
}

constexpr std::array<uint64_t, 256> byteCounts = [] {
    std::array<uint64_t, 256> counts{};
    for (size_t byte = 0; byte < counts.size(); ++byte) {
        counts[byte] = in(c40Field, Encodation::c40.characters[byte].size) |
                       in(textField, Encodation::text.characters[byte].size) |
                       in(x12Field, Encodation::x12.characters[byte].size) |
                       in(upperShiftField, byte >= 128) | in(digitField, byte >= '0' && byte <= '9');
    }
    return counts;
}();

// What tripletValues reads the sums by.
constexpr bool holdsForEveryByte(const Encodation& encodation, bool (*rule)(uint8_t size)) {
    for (const TripletValueList& values : encodation.characters) {
        if (!rule(values.size)) {
            return false;
        }
    }
    return true;
}
static_assert(holdsForEveryByte(Encodation::c40, [](uint8_t size) { return size > 0; }));
static_assert(holdsForEveryByte(Encodation::text, [](uint8_t size) { return size > 0; }));
static_assert(holdsForEveryByte(Encodation::x12, [](uint8_t size) { return size <= 1; }));

}  // namespace

MessageTally MessageTally::of(ByteView message) {
    MessageTally tally;
    tally.length = message.size();
    if (tally.length > longestCounted) {
        return tally;
    }
    tally.counted = true;
    uint64_t packed = 0;
    uint64_t pairs = 0;
    // 1 while the digit before is not yet paired: greedy pairing from the left, as ASCII writes.
    uint64_t unpairedDigit = 0;
    for (const uint8_t byte : message) {
        const uint64_t counts = byteCounts[byte];
        packed += counts;
        const uint64_t digit = counts >> digitField.shift;
        pairs += digit & unpairedDigit;
        unpairedDigit = digit & ~unpairedDigit;
    }
    tally.highBytes = read(packed, upperShiftField);
    // At most half the counted length, which fits size_t.
    tally.digitPairs = static_cast<size_t>(pairs);
    for (size_t set = 0; set < tally.values.size(); ++set) {
        tally.values[set] = read(packed, tripletFields[set]);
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
