#include "compaction/EncodationWriter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <stdexcept>

#include "compaction/DataMatrixByteCompactor.h"
#include "iso16022/Codewords.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace dmx {

namespace {

using codeword::digitPairBase;
using codeword::edifactUnlatch;
using codeword::fnc1;
using codeword::latchToBase256;
using codeword::latchToEdifact;
using codeword::longestShortBase256Field;
using codeword::unlatch;
using codeword::upperShift;

constexpr uint8_t tripletPad = 0;  // Shift 1, the value that completes a last triplet of two

[[noreturn]] void overrun() {
    throw std::logic_error("the written codewords exceed the planned length");
}

// Where the next codeword goes, within the room of the plan's length: a codeword past it would be
// a fault of the plan, thrown rather than written.
class CodewordCursor {
  public:
    CodewordCursor(ByteVector& out, size_t start)
        : first(out.data()), next(out.data() + start), limit(out.data() + out.size()) {}

    // Room for count codewords, checked once for all of them.
    uint8_t* take(size_t count) {
        if (count > static_cast<size_t>(limit - next)) {
            overrun();
        }
        uint8_t* const at = next;
        next += count;
        return at;
    }
    void put(uint8_t codeword) {
        if (next == limit) {
            overrun();
        }
        *next++ = codeword;
    }
    // The codewords written so far, those before the message included.
    size_t position() const { return static_cast<size_t>(next - first); }
    bool full() const { return next == limit; }

  private:
    uint8_t* first;
    uint8_t* next;
    uint8_t* limit;
};

// Collects the values of a C40, Text or X12 segment a block of bytes at a time and writes each
// whole triplet a, b, c as the two codewords of 1600 a + 40 b + c + 1. The values of an unfinished
// triplet (at most two) wait for the next block.
class TripletPacker {
  public:
    explicit TripletPacker(CodewordCursor& cursor) : cursor(cursor) {}

    // The values of each byte as table lists them (none for a byte the scheme does not carry).
    void add(const std::array<TripletValueList, 256>& table, std::span<const uint8_t> bytes) {
        while (!bytes.empty()) {
            const std::span<const uint8_t> block = bytes.first(std::min(bytes.size(), blockBytes));
            size_t count = pending;  // a local, which the copies into values cannot alias
            for (const uint8_t byte : block) {
                // All four value slots are copied whatever the byte's count: no branch per value.
                const TripletValueList& list = table[byte];
                std::memcpy(&values[count], list.value.data(), list.value.size());
                count += list.size;
            }
            pending = count;
            packWholeTriplets();
            bytes = bytes.subspan(block.size());
        }
    }
    void add(const TripletValueList& list) {
        std::memcpy(&values[pending], list.value.data(), list.value.size());
        pending += list.size;
        packWholeTriplets();
    }
    // Two values left: the padding value closes their triplet.
    void closeWithPad() {
        if (pending == 2) {
            values[pending++] = tripletPad;
            packWholeTriplets();
        }
    }

  private:
    void packWholeTriplets() {
        const size_t triplets = pending / 3;
        uint8_t* at = cursor.take(2 * triplets);
        const uint8_t* triplet = values.data();
        for (size_t k = 0; k < triplets; ++k, triplet += 3, at += 2) {
            const unsigned packed = 1600U * triplet[0] + 40U * triplet[1] + triplet[2] + 1;
            at[0] = static_cast<uint8_t>(packed >> 8);
            at[1] = static_cast<uint8_t>(packed & 0xFF);
        }
        pending -= 3 * triplets;
        std::copy(triplet, triplet + pending, values.begin());
    }

    static constexpr size_t blockBytes = 128;
    CodewordCursor& cursor;
    // Two waiting values and up to four of each byte of a block; the copy of a block's last byte
    // writes its four slots at most at the last index.
    std::array<uint8_t, 2 + 4 * blockBytes> values;  // not initialised: only pending are read
    size_t pending = 0;
};

const DataMatrixTripletEncodation& tripletEncodationOf(Scheme scheme) {
    return scheme == Scheme::C40    ? DataMatrixTripletEncodation::c40
           : scheme == Scheme::Text ? DataMatrixTripletEncodation::text
                                    : DataMatrixTripletEncodation::x12;
}

// Writes the segments of a plan in order, each with its latch and its unlatch or length field.
class StreamWriter {
  public:
    StreamWriter(const EncodationPlan& plan, std::span<const uint8_t> message,
                 const SchemeCharacters& characters, CodewordCursor& cursor)
        : plan(plan),
          message(message),
          characters(characters),
          cursor(cursor),
          capacity(static_cast<size_t>(
              DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(plan.symbolIndex)])) {}

    void write() {
        const size_t count = plan.segments.size();
        for (size_t k = 0; k < count; ++k) {
            const Segment& segment = plan.segments[k];
            // Adding to k rather than subtracting from count keeps the unsigned comparisons from
            // wrapping when there are fewer than two segments.
            const bool last = k + 1 == count;
            // The segment before an implied return to ASCII ends without its unlatch.
            const bool unlatchImplied = plan.impliedUnlatch && k + 2 == count;
            switch (segment.scheme) {
                case Scheme::Ascii:
                    ascii(segment);
                    break;
                case Scheme::C40:
                case Scheme::Text:
                case Scheme::X12:
                    triplets(segment, last, unlatchImplied);
                    break;
                case Scheme::Edifact:
                    edifact(segment, last, unlatchImplied);
                    break;
                case Scheme::Base256:
                    base256(segment, last);
                    break;
            }
        }
    }

  private:
    size_t remaining() const { return capacity > cursor.position() ? capacity - cursor.position() : 0; }
    std::span<const uint8_t> bytesOf(const Segment& segment) const {
        return message.subspan(segment.begin, segment.end - segment.begin);
    }

    void ascii(const Segment& segment) {
        // Copies, which the stores of codewords cannot alias, so that nothing is read again.
        const std::span<const uint8_t> bytes = message;
        const SchemeCharacters set = characters;
        CodewordCursor at = cursor;
        const size_t end = segment.end;
        for (size_t i = segment.begin; i < end; ++i) {
            const uint8_t byte = bytes[i];
            // Digits first, the most frequent in long ASCII runs; no digit is the separator.
            if (SchemeCharacters::isDigit(byte) && i + 1 < end && SchemeCharacters::isDigit(bytes[i + 1])) {
                at.put(static_cast<uint8_t>(digitPairBase + (byte - '0') * 10 + (bytes[i + 1] - '0')));
                ++i;
            } else if (set.isSeparator(byte)) {
                at.put(fnc1);
            } else if (byte < 128) {
                at.put(static_cast<uint8_t>(byte + 1));
            } else {
                at.put(upperShift);
                at.put(static_cast<uint8_t>(byte - 127));
            }
        }
        cursor = at;
    }

    void triplets(const Segment& segment, bool last, bool unlatchImplied) {
        const DataMatrixTripletEncodation& encodation = tripletEncodationOf(segment.scheme);
        cursor.put(encodation.latch);
        TripletPacker packer(cursor);
        std::span<const uint8_t> bytes = bytesOf(segment);
        while (!bytes.empty()) {
            // In GS1 mode the separator stands for FNC1, which the scheme's table does not know:
            // its values come from the characters, those of every other byte from the table.
            size_t run =
                characters.gs1
                    ? static_cast<size_t>(std::find(bytes.begin(), bytes.end(), gs1Separator) - bytes.begin())
                    : bytes.size();
            packer.add(encodation.characters, bytes.first(run));
            if (run < bytes.size()) {
                packer.add(characters.tripletValues(segment.scheme, gs1Separator));
                ++run;
            }
            bytes = bytes.subspan(run);
        }
        packer.closeWithPad();  // before the unlatch or at the end
        if (last) {
            // With one codeword left the decoder returns to ASCII by itself.
            if (remaining() >= 2) {
                cursor.put(unlatch);
            }
        } else if (!unlatchImplied) {
            cursor.put(unlatch);
        }
    }

    void edifact(const Segment& segment, bool last, bool unlatchImplied) {
        const std::span<const uint8_t> bytes = bytesOf(segment);
        const size_t groups = bytes.size() / 4;
        uint8_t* at = cursor.take(1 + 3 * groups);
        *at++ = latchToEdifact;
        // Four six-bit values, the bytes' low six bits, in three codewords.
        const uint8_t* group = bytes.data();
        for (size_t k = 0; k < groups; ++k, group += 4, at += 3) {
            const uint32_t bits = (group[0] & 0x3FU) << 18 | (group[1] & 0x3FU) << 12 |
                                  (group[2] & 0x3FU) << 6 | (group[3] & 0x3FU);
            at[0] = static_cast<uint8_t>(bits >> 16);
            at[1] = static_cast<uint8_t>(bits >> 8);
            at[2] = static_cast<uint8_t>(bits);
        }
        // The last group unfinished: each codeword goes out once its eight bits are there.
        uint32_t bits = 0;
        int bitCount = 0;
        const auto push = [&](uint8_t value) {
            bits = (bits << 6) | value;
            bitCount += 6;
            if (bitCount >= 8) {
                bitCount -= 8;
                cursor.put(static_cast<uint8_t>(bits >> bitCount));
                bits &= (1U << bitCount) - 1;
            }
        };
        for (const uint8_t byte : bytes.subspan(4 * groups)) {
            push(static_cast<uint8_t>(byte & 0x3F));
        }
        const bool wholeGroups = bytes.size() % 4 == 0;
        // After whole groups at the end, two or fewer codewords left need no unlatch either.
        const bool unlatch = last ? !wholeGroups || remaining() >= 3 : !unlatchImplied;
        if (unlatch) {
            push(edifactUnlatch);
            if (bitCount > 0) {
                cursor.put(static_cast<uint8_t>(bits << (8 - bitCount)));  // the rest of it zero
            }
        }
    }

    void base256(const Segment& segment, bool last) {
        const std::span<const uint8_t> bytes = bytesOf(segment);
        const size_t length = bytes.size();
        // Stream positions count from 1: the length field's first byte is at latchAt + 2.
        const size_t latchAt = cursor.position();
        std::array<size_t, 2> field{};
        size_t fieldSize = 1;
        // Field 0 runs to the end of the symbol: one length byte where two would be needed.
        if (last && length > longestShortBase256Field && latchAt + 2 + length == capacity) {
            field[0] = 0;
        } else if (length <= longestShortBase256Field) {
            field[0] = length;
        } else {
            field = {length / 250 + 249, length % 250};
            fieldSize = 2;
        }
        uint8_t* at = cursor.take(1 + fieldSize + length);
        *at++ = latchToBase256;
        for (size_t k = 0; k < fieldSize; ++k) {
            const auto position = static_cast<int32_t>(latchAt + 2 + k);
            *at++ = static_cast<uint8_t>(
                DataMatrixByteCompactor::randomize255(static_cast<int32_t>(field[k]), position));
        }
        Base256Randomizer randomizer(static_cast<int32_t>(latchAt + 2 + fieldSize));
        for (const uint8_t byte : bytes) {
            *at++ = randomizer.next(byte);
        }
    }

    const EncodationPlan& plan;
    std::span<const uint8_t> message;
    const SchemeCharacters& characters;
    CodewordCursor& cursor;
    size_t capacity;
};

}  // namespace

void writeEncodation(const EncodationPlan& plan, std::span<const uint8_t> message,
                     const SchemeCharacters& characters, ByteVector& out) {
    const size_t start = out.size();
    if (plan.dataLength < start) {
        overrun();
    }
    // Sized once: the codewords are stored in place, each segment's checked against the room.
    out.resize(plan.dataLength);
    CodewordCursor cursor(out, start);
    StreamWriter(plan, message, characters, cursor).write();
    if (!cursor.full()) {
        throw std::logic_error("the written codewords fall short of the planned length");
    }
}

}  // namespace dmx
