/*
 * Decodes a C40, Text or X12 codeword stream back into bytes, or gives nullopt at the first rule
 * it breaks. The stream function checks the latch, unpacks codeword pairs into three values each
 * and feeds them to a value reader, whose shift state lives on between triplets. Once the triplets
 * end, that state must be closed; the rest is then read as ASCII up to the first pad.
 */
#include "TripletStreamReader.h"

#include <cstddef>
#include <string_view>

namespace dmxtest {

namespace {

constexpr uint8_t unlatch = 254;
constexpr uint8_t firstPad = 129;
constexpr uint8_t upperShift = 235;

// The characters of the sets by value; -1 where a value has no character.
constexpr std::string_view shift2Set = "!\"#$%&'()*+,-./:;<=>?@[\\]^_";
constexpr int fnc1Value = 27;
constexpr int upperShiftValue = 30;

// Turns triplet values into bytes, keeping the shift state across triplets.
class ValueReader {
  public:
    explicit ValueReader(TripletScheme scheme) : scheme(scheme) {}

    // Returns false for a value without meaning. A shift yields no byte but still returns true: in
    // C40, value 2 selects set 3, and the next value 1 then gives 'a'.
    bool read(int value, dmx::ByteVector& out) {
        if (scheme == TripletScheme::X12) {
            return emit(x12Character(value), out);
        }
        const int set = shift;
        // Cleared before the value is read, because a shift covers one value only; the basic set
        // can then open a new one.
        shift = 0;
        switch (set) {
            case 0:
                if (value <= 2) {
                    shift = value + 1;
                    return true;
                }
                return emit(basicCharacter(value), out);
            case 1:
                return emit(value <= 31 ? value : -1, out);
            case 2:
                // Upper Shift stays pending while the shift itself is used up, so the next
                // character may come from a shifted set. In C40 the values 1, 30, 14 give 65 + 128
                // = 193. A second 30 while one is pending falls through to the range check and is
                // refused.
                if (value == upperShiftValue && !upper) {
                    upper = true;
                    return true;
                }
                if (value == fnc1Value || value >= static_cast<int>(shift2Set.size())) {
                    return false;
                }
                return emit(static_cast<unsigned char>(shift2Set[static_cast<size_t>(value)]), out);
            default:
                return emit(shift3Character(value), out);
        }
    }

    // Whole characters only: no shift or Upper Shift may be left open at the end of the triplets.
    bool complete() const { return shift == 0 && !upper; }

  private:
    bool emit(int character, dmx::ByteVector& out) {
        if (character < 0) {
            return false;
        }
        // Upper Shift is dropped only here, once a character has used it.
        out.push_back(static_cast<uint8_t>(character + (upper ? 128 : 0)));
        upper = false;
        return true;
    }

    int basicCharacter(int value) const {
        if (value == 3) {
            return ' ';
        }
        if (value <= 13) {
            return '0' + value - 4;
        }
        return (scheme == TripletScheme::Text ? 'a' : 'A') + value - 14;
    }

    int shift3Character(int value) const {
        if (value == 0) {
            return '`';
        }
        if (value <= 26) {
            return (scheme == TripletScheme::Text ? 'A' : 'a') + value - 1;
        }
        // Values 27 to 31 run from '{' to byte 127.
        return value <= 31 ? '{' + value - 27 : -1;
    }

    static int x12Character(int value) {
        switch (value) {
            case 0:
                return '\r';
            case 1:
                return '*';
            case 2:
                return '>';
            case 3:
                return ' ';
            default:
                return value <= 13 ? '0' + value - 4 : 'A' + value - 14;
        }
    }

    TripletScheme scheme;
    int shift = 0;
    bool upper = false;
};

}  // namespace

uint8_t latchOf(TripletScheme scheme) {
    switch (scheme) {
        case TripletScheme::C40:
            return 230;
        case TripletScheme::Text:
            return 239;
        case TripletScheme::X12:
            return 238;
    }
    return 0;
}

std::optional<dmx::ByteVector> readTripletStream(TripletScheme scheme, const dmx::ByteVector& codewords) {
    if (codewords.empty() || codewords[0] != latchOf(scheme)) {
        return std::nullopt;
    }
    dmx::ByteVector message;
    ValueReader values(scheme);
    size_t position = 1;
    // The unlatch counts only at the start of a pair; 254 as a second codeword is data. One
    // codeword left over is not a pair and goes to the ASCII loop.
    while (position < codewords.size() && codewords[position] != unlatch &&
           codewords.size() - position >= 2) {
        // A pair holds 1600a + 40b + c + 1. For 91, 11 this is 23306, which splits into 14, 22,
        // 26: "AIM" in C40.
        const int packed = codewords[position] * 256 + codewords[position + 1] - 1;
        position += 2;
        // The pair 0, 0 gives -1; staying below 64000 = 40 x 40 x 40 keeps each of the three
        // values under 40.
        if (packed < 0 || packed >= 64000) {
            return std::nullopt;
        }
        for (const int value : {packed / 1600, packed / 40 % 40, packed % 40}) {
            if (!values.read(value, message)) {
                return std::nullopt;
            }
        }
    }
    if (!values.complete()) {
        return std::nullopt;
    }
    if (position < codewords.size() && codewords[position] == unlatch) {
        ++position;
    }
    // ASCII: after the unlatch, or the single codeword that ends a full symbol.
    while (position < codewords.size() && codewords[position] != firstPad) {
        const uint8_t codeword = codewords[position++];
        // Codeword 235 with a valid follower gives bytes 128 to 255: 235, 106 is 233. Without one,
        // 235 ends in the refusing branch below, as do digit pairs.
        if (codeword == upperShift && position < codewords.size() && codewords[position] >= 1 &&
            codewords[position] <= 128) {
            message.push_back(static_cast<uint8_t>(codewords[position++] + 127));
        } else if (codeword >= 1 && codeword <= 128) {
            message.push_back(static_cast<uint8_t>(codeword - 1));
        } else {
            return std::nullopt;
        }
    }
    return message;
}

}  // namespace dmxtest
