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

// What distinguishes C40, Text and X12 from one another: the latch codeword and the value list of
// every byte. The three tables are built at compile time.
struct DataMatrixTripletEncodation {
    uint8_t latch = 0;
    std::array<TripletValueList, 256> characters{};

    static const DataMatrixTripletEncodation c40;
    static const DataMatrixTripletEncodation text;
    static const DataMatrixTripletEncodation x12;
};

}  // namespace dmx
