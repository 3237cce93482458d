// Symbol size selection and the 253-state padding of the data codeword stream.
#include <gtest/gtest.h>

#include <cstdint>

#include "compaction/DataMatrixAsciiCompactor.h"
#include "compaction/DataMatrixPadder.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace {

using dmx::ByteVector;
using dmx::DataMatrixPadder;
using dmx::DataMatrixSymbolTable;

TEST(Padder, WorkedExamples) {
    struct Case {
        ByteVector stream;
        int32_t symbolIndex;
        ByteVector padded;
    };
    const Case cases[] = {
        {{66}, 0, {66, 129, 70}},
        {{}, 0, {129, 175, 70}},
        {{}, 1, {129, 175, 70, 220, 115}},
        // The first pad is 129 wherever it falls; later pads use their absolute stream position.
        {{142, 164}, 1, {142, 164, 129, 220, 115}},
        // Full already: nothing appended.
        {{1, 2, 3}, 0, {1, 2, 3}},
        {{1, 2, 3, 4, 5}, 1, {1, 2, 3, 4, 5}},
        // One short of the capacity: only 129.
        {{1, 2}, 0, {1, 2, 129}},
        {{1, 2, 3, 4}, 1, {1, 2, 3, 4, 129}},
    };
    for (const Case& c : cases) {
        ByteVector stream = c.stream;
        DataMatrixPadder().pad(stream, c.symbolIndex);
        EXPECT_EQ(stream, c.padded) << ::testing::PrintToString(c.stream) << " at " << c.symbolIndex;
    }
}

TEST(Padder, PadsByPositionAndFullOrNearlyFullStreams) {
    // The pads after the first, at stream positions 2 to 11.
    const ByteVector laterPads = {175, 70, 220, 115, 11, 161, 56, 206, 101, 251};
    for (size_t k = 0; k < laterPads.size(); ++k) {
        const auto position = static_cast<int32_t>(k + 2);
        EXPECT_EQ(DataMatrixPadder::randomize253(129, position), laterPads[k]) << position;
    }

    for (int32_t index = 0; index < DataMatrixSymbolTable::squareCount; ++index) {
        const auto capacity =
            static_cast<size_t>(DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(index)]);
        const ByteVector full(capacity, 42);
        ByteVector stream = full;
        DataMatrixPadder().pad(stream, index);
        EXPECT_EQ(stream, full) << index;

        ByteVector oneShort(capacity - 1, 42);
        DataMatrixPadder().pad(oneShort, index);
        ByteVector expected(capacity - 1, 42);
        expected.push_back(129);
        EXPECT_EQ(oneShort, expected) << index;

        // From empty: exactly the capacity, 129 only in first place, later pads by position.
        ByteVector empty;
        DataMatrixPadder().pad(empty, index);
        ASSERT_EQ(empty.size(), capacity) << index;
        EXPECT_EQ(empty[0], 129);
        for (size_t k = 1; k < capacity; ++k) {
            EXPECT_NE(empty[k], 129) << index << " position " << k + 1;
            EXPECT_EQ(empty[k], DataMatrixPadder::randomize253(129, static_cast<int32_t>(k) + 1));
        }
    }
}

TEST(Padder, RandomisedPadsWrapAbove254Only) {
    // 23 ASCII codewords in the 22 x 22 symbol (30 data codewords): at position 28 the sum is
    // exactly 254, which stays; at positions 25 and 30 it passes 254 and wraps.
    ByteVector stream(23, 'x' + 1);
    DataMatrixPadder().pad(stream, 6);
    const ByteVector pads(stream.begin() + 23, stream.end());
    EXPECT_EQ(pads, (ByteVector{129, 59, 209, 104, 254, 150, 45}));
}

TEST(Padder, RandomizeTakesTheValueAsAnUnsignedByteAndAnyPosition) {
    EXPECT_EQ(DataMatrixPadder::randomize253(129 + 256, 2), 175);
    EXPECT_EQ(DataMatrixPadder::randomize253(-127, 2), 175);  // -127 is 129 as an unsigned byte
    // Far positions are computed without overflow.
    EXPECT_EQ(DataMatrixPadder::randomize253(129, INT32_MAX), 69);
}

TEST(SymbolSelection, SmallestSquareByDataCapacity) {
    struct Case {
        int32_t count;
        int32_t index;
    };
    const Case cases[] = {
        {0, 0},     {3, 0},     {4, 1},     {5, 1},     {6, 2},        {49, 9},
        {1304, 22}, {1305, 23}, {1558, 23}, {1559, -1}, {1 << 30, -1},
    };
    const dmx::DataMatrixAsciiCompactor compactor;
    for (const Case& c : cases) {
        EXPECT_EQ(compactor.selectSymbolIndex(c.count), c.index) << c.count;
    }
    // Every square capacity selects its own index and one codeword more the next one.
    for (int32_t index = 0; index < DataMatrixSymbolTable::squareCount; ++index) {
        const int32_t capacity = DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(index)];
        EXPECT_EQ(compactor.selectSymbolIndex(capacity), index);
        EXPECT_EQ(compactor.selectSymbolIndex(capacity + 1),
                  index == DataMatrixSymbolTable::largestSquare ? -1 : index + 1);
    }
}

}  // namespace
