#include "compaction/EncodationWriter.h"

#include <cstddef>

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

class StreamWriter {
  public:
    StreamWriter(const EncodationPlan& plan, std::span<const uint8_t> message,
                 const SchemeCharacters& characters, ByteVector& out)
        : plan(plan),
          message(message),
          characters(characters),
          out(out),
          capacity(static_cast<size_t>(
              DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(plan.symbolIndex)])) {}

    void write() {
        const size_t count = plan.segments.size();
        for (size_t k = 0; k < count; ++k) {
            const Segment& segment = plan.segments[k];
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
    size_t remaining() const { return capacity > out.size() ? capacity - out.size() : 0; }

    void ascii(const Segment& segment) {
        // Copies, which the stores of codewords cannot alias, so that nothing is read again.
        const std::span<const uint8_t> bytes = message;
        const SchemeCharacters set = characters;
        const size_t end = segment.end;
        for (size_t i = segment.begin; i < end; ++i) {
            const uint8_t byte = bytes[i];
            if (set.isSeparator(byte)) {
                out.push_back(fnc1);
            } else if (SchemeCharacters::isDigit(byte) && i + 1 < end &&
                       SchemeCharacters::isDigit(bytes[i + 1])) {
                out.push_back(static_cast<uint8_t>(digitPairBase + (byte - '0') * 10 + (bytes[i + 1] - '0')));
                ++i;
            } else if (byte < 128) {
                out.push_back(static_cast<uint8_t>(byte + 1));
            } else {
                out.push_back(upperShift);
                out.push_back(static_cast<uint8_t>(byte - 127));
            }
        }
    }

    void triplets(const Segment& segment, bool last, bool unlatchImplied) {
        const DataMatrixTripletEncodation& table =
            segment.scheme == Scheme::C40    ? DataMatrixTripletEncodation::c40
            : segment.scheme == Scheme::Text ? DataMatrixTripletEncodation::text
                                             : DataMatrixTripletEncodation::x12;
        out.push_back(table.latch);
        uint32_t packed = 0;
        int filled = 0;
        const auto push = [&](uint8_t value) {
            packed = 40 * packed + value;
            if (++filled == 3) {
                ++packed;
                out.push_back(static_cast<uint8_t>(packed >> 8));
                out.push_back(static_cast<uint8_t>(packed & 0xFF));
                packed = 0;
                filled = 0;
            }
        };
        // Copies, which the stores of codewords cannot alias, so that nothing is read again.
        const Scheme scheme = segment.scheme;
        const SchemeCharacters set = characters;
        for (const uint8_t byte : message.subspan(segment.begin, segment.end - segment.begin)) {
            const TripletValueList values = set.tripletValues(scheme, byte);
            for (size_t j = 0; j < values.size; ++j) {
                push(values.value[j]);
            }
        }
        // Two values: the padding value closes their triplet, before the unlatch or at the end.
        if (filled == 2) {
            push(tripletPad);
        }
        if (last) {
            // With one codeword left the decoder returns to ASCII by itself.
            if (remaining() >= 2) {
                out.push_back(unlatch);
            }
        } else if (!unlatchImplied) {
            out.push_back(unlatch);
        }
    }

    void edifact(const Segment& segment, bool last, bool unlatchImplied) {
        out.push_back(latchToEdifact);
        uint32_t bits = 0;
        int bitCount = 0;
        const auto push = [&](uint8_t value) {
            bits = (bits << 6) | value;
            bitCount += 6;
            if (bitCount >= 8) {
                bitCount -= 8;
                out.push_back(static_cast<uint8_t>(bits >> bitCount));
                bits &= (1U << bitCount) - 1;
            }
        };
        for (size_t i = segment.begin; i < segment.end; ++i) {
            push(static_cast<uint8_t>(message[i] & 0x3F));
        }
        const bool wholeGroups = (segment.end - segment.begin) % 4 == 0;
        // After whole groups at the end, two or fewer codewords left need no unlatch either.
        const bool unlatch = last ? !wholeGroups || remaining() >= 3 : !unlatchImplied;
        if (unlatch) {
            push(edifactUnlatch);
            if (bitCount > 0) {
                out.push_back(static_cast<uint8_t>(bits << (8 - bitCount)));  // the rest of it zero
            }
        }
    }

    void base256(const Segment& segment, bool last) {
        out.push_back(latchToBase256);
        const size_t length = segment.end - segment.begin;
        const auto append = [this](size_t value) {
            const auto position = static_cast<int32_t>(out.size()) + 1;
            out.push_back(static_cast<uint8_t>(
                DataMatrixByteCompactor::randomize255(static_cast<int32_t>(value), position)));
        };
        // Field 0 runs to the end of the symbol: one length byte where two would be needed.
        if (last && length > longestShortBase256Field && out.size() + 1 + length == capacity) {
            append(0);
        } else if (length <= longestShortBase256Field) {
            append(length);
        } else {
            append(length / 250 + 249);
            append(length % 250);
        }
        Base256Randomizer randomizer(static_cast<int32_t>(out.size()) + 1);
        for (const uint8_t byte : message.subspan(segment.begin, length)) {
            out.push_back(randomizer.next(byte));
        }
    }

    const EncodationPlan& plan;
    std::span<const uint8_t> message;
    const SchemeCharacters& characters;
    ByteVector& out;
    size_t capacity;
};

}  // namespace

void writeEncodation(const EncodationPlan& plan, std::span<const uint8_t> message,
                     const SchemeCharacters& characters, ByteVector& out) {
    StreamWriter(plan, message, characters, out).write();
}

}  // namespace dmx
