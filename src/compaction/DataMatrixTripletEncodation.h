#pragma once

#include <array>
#include <cstdint>

namespace dmx {

// The values one byte takes in a triplet encodation: one to four values from 0 to 39 (shift and
// Upper Shift included). An empty list marks a byte outside the character set.
struct TripletValueList {
    uint8_t size = 0;
    std::array<uint8_t, 4> value{};
};

// The three triplet encodations, in the order of the value counts packed below.
enum class TripletSet : uint8_t { C40, Text, X12 };

// What distinguishes C40, Text and X12 from one another: the latch codeword and the value list of
// every byte. The three tables are built at compile time.
struct DataMatrixTripletEncodation {
    uint8_t latch = 0;
    TripletSet set = TripletSet::C40;
    std::array<TripletValueList, 256> characters{};

    static const DataMatrixTripletEncodation c40;
    static const DataMatrixTripletEncodation text;
    static const DataMatrixTripletEncodation x12;

    // Bits per set in packedValueCounts: wide enough for the sum over any message a symbol can hold.
    static constexpr int packedBits = 16;
    // The value counts of each byte in the three sets, set k in bits packedBits * k up, so that one
    // addition a byte sums them all. C40 and Text carry every byte; X12 gives one value to each
    // byte it carries and none to the others.
    static const std::array<uint64_t, 256> packedValueCounts;
};

}  // namespace dmx
