#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "iso16022/Codewords.h"

namespace dmx {

// The values one byte takes in a triplet encodation: one to four values from 0 to 39 (shift and
// Upper Shift included). An empty list marks a byte outside the character set.
struct TripletValueList {
    uint8_t size = 0;
    std::array<uint8_t, 4> value{};
};

// The three triplet encodations.
enum class TripletSet : uint8_t { C40, Text, X12 };

// What distinguishes C40, Text and X12 from one another: the latch codeword and the value list of
// every byte. The three tables are built at compile time, here, so that other tables can be
// computed from them.
struct DataMatrixTripletEncodation {
    uint8_t latch = 0;
    TripletSet set = TripletSet::C40;
    std::array<TripletValueList, 256> characters{};

    static const DataMatrixTripletEncodation c40;
    static const DataMatrixTripletEncodation text;
    static const DataMatrixTripletEncodation x12;
};

namespace tripletTables {

using codeword::latchToC40;
using codeword::latchToText;
using codeword::latchToX12;
using codeword::shift1;
using codeword::shift2;
using codeword::shift3;

constexpr TripletValueList single(int value) {
    return {1, {static_cast<uint8_t>(value), 0, 0, 0}};
}

constexpr TripletValueList shifted(uint8_t shift, int value) {
    return {2, {shift, static_cast<uint8_t>(value), 0, 0}};
}

constexpr bool inRange(int byte, int first, int last) {
    return byte >= first && byte <= last;
}

// C40 and Text share everything below 128 except which letter case is basic and which is Shift 3.
constexpr TripletValueList c40FamilyLowerHalf(int byte, int basicLetterA, int shift3LetterA) {
    if (byte == ' ') {
        return single(3);
    }
    if (inRange(byte, '0', '9')) {
        return single(byte - '0' + 4);
    }
    if (inRange(byte, basicLetterA, basicLetterA + 25)) {
        return single(byte - basicLetterA + 14);
    }
    if (byte < ' ') {
        return shifted(shift1, byte);
    }
    if (inRange(byte, '!', '/')) {
        return shifted(shift2, byte - '!');
    }
    if (inRange(byte, ':', '@')) {
        return shifted(shift2, byte - ':' + 15);
    }
    if (inRange(byte, '[', '_')) {
        return shifted(shift2, byte - '[' + 22);
    }
    if (byte == '`') {
        return shifted(shift3, 0);
    }
    if (inRange(byte, shift3LetterA, shift3LetterA + 25)) {
        return shifted(shift3, byte - shift3LetterA + 1);
    }
    return shifted(shift3, byte - '{' + 27);  // { | } ~ DEL
}

constexpr DataMatrixTripletEncodation c40Family(uint8_t latch, TripletSet set, int basicLetterA,
                                                int shift3LetterA) {
    DataMatrixTripletEncodation encodation{latch, set, {}};
    for (int byte = 0; byte < 128; ++byte) {
        const TripletValueList lower = c40FamilyLowerHalf(byte, basicLetterA, shift3LetterA);
        encodation.characters[static_cast<size_t>(byte)] = lower;
        // Bytes from 128 up: Upper Shift, then the encoding of byte - 128.
        TripletValueList& upper = encodation.characters[static_cast<size_t>(byte + 128)];
        upper.size = static_cast<uint8_t>(lower.size + 2);
        upper.value[0] = shift2;
        upper.value[1] = codeword::tripletUpperShift;
        for (size_t i = 0; i < lower.size; ++i) {
            upper.value[i + 2] = lower.value[i];
        }
    }
    return encodation;
}

constexpr DataMatrixTripletEncodation x12Set() {
    DataMatrixTripletEncodation encodation{latchToX12, TripletSet::X12, {}};
    encodation.characters['\r'] = single(0);
    encodation.characters['*'] = single(1);
    encodation.characters['>'] = single(2);
    encodation.characters[' '] = single(3);
    for (int byte = '0'; byte <= '9'; ++byte) {
        encodation.characters[static_cast<size_t>(byte)] = single(byte - '0' + 4);
    }
    for (int byte = 'A'; byte <= 'Z'; ++byte) {
        encodation.characters[static_cast<size_t>(byte)] = single(byte - 'A' + 14);
    }
    return encodation;
}

}  // namespace tripletTables

inline constexpr DataMatrixTripletEncodation DataMatrixTripletEncodation::c40 =
    tripletTables::c40Family(tripletTables::latchToC40, TripletSet::C40, 'A', 'a');
inline constexpr DataMatrixTripletEncodation DataMatrixTripletEncodation::text =
    tripletTables::c40Family(tripletTables::latchToText, TripletSet::Text, 'a', 'A');
inline constexpr DataMatrixTripletEncodation DataMatrixTripletEncodation::x12 = tripletTables::x12Set();

}  // namespace dmx
