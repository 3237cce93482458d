// Base 256 encodation: latch, length field, 255-state randomising at absolute positions, limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "TestBytes.h"
#include "compaction/DataMatrixByteCompactor.h"
#include "compaction/DataMatrixPadder.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace {

using dmx::ByteVector;
using dmx::DataMatrixByteCompactor;
using dmx::DataMatrixSymbolTable;

using dmxtest::bytes;

size_t capacityOf(int32_t symbolIndex) {
    return static_cast<size_t>(DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(symbolIndex)]);
}

TEST(ByteCompactor, WorkedExamples) {
    // Long streams are given by their first codewords, their length and their index.
    struct Case {
        ByteVector message;
        ByteVector prefix;
        size_t length;
        int32_t symbolIndex;
    };
    const Case cases[] = {
        {bytes("A"), {231, 45, 2}, 3, 0},
        {{0}, {231, 45, 193}, 3, 0},
        {bytes("hello"), {231, 49, 41, 188, 88, 238, 135, 129}, 8, 2},
        {ByteVector(249, 0), {231, 37, 193, 87, 236, 130}, 280, 15},
        {ByteVector(250, 0), {231, 38, 193, 87, 236, 130}, 280, 15},
        {ByteVector(1555, 0), {231, 43, 248, 87, 236, 130}, 1558, 23},
    };
    for (const Case& c : cases) {
        DataMatrixByteCompactor compactor;
        compactor.compact(c.message);
        ASSERT_TRUE(compactor.isSuccessful()) << c.message.size();
        ByteVector out;
        compactor.getCodewords(out);
        EXPECT_EQ(compactor.getSymbolIndex(), c.symbolIndex) << c.message.size();
        ASSERT_EQ(out.size(), c.length) << c.message.size();
        EXPECT_EQ(ByteVector(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(c.prefix.size())),
                  c.prefix)
            << c.message.size();
    }
}

TEST(ByteCompactor, EmptyAndOverlongMessagesAreNotSuccessful) {
    for (const size_t length : {size_t{0}, size_t{1556}, size_t{3200}}) {
        DataMatrixByteCompactor compactor;
        compactor.compact(ByteVector(length, 'x'));
        EXPECT_FALSE(compactor.isSuccessful()) << length;
    }
}

TEST(ByteCompactor, RandomizeWrapsAndTakesTheValueAsAnUnsignedByteAndAnyPosition) {
    struct Case {
        int32_t value;
        int32_t position;
        int32_t randomized;
    };
    const Case cases[] = {
        {0, 1, 150}, {105, 1, 255},      {106, 1, 0},   {255, 1, 149},
        {65, 3, 2},  {65 + 256, 3, 2},   {-191, 3, 2},  // -191 and 321 are 65 as an unsigned byte
        {0, 255, 1}, {0, INT32_MAX, 54}, {0, 256, 150},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataMatrixByteCompactor::randomize255(c.value, c.position), c.randomized)
            << c.value << " at " << c.position;
    }
}

// Undoes the 255-state randomising at a 1-based stream position.
uint8_t derandomize(uint8_t codeword, size_t position) {
    const auto pseudoRandom = static_cast<int32_t>((149 * position) % 255) + 1;
    return static_cast<uint8_t>((codeword - pseudoRandom + 256) % 256);
}

// A reader of the stream as a decoder sees it: latch, length field, data, then ASCII pads.
TEST(ByteCompactor, StreamReadsBackAsLatchLengthDataAndPads) {
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> byteValue(0, 255);
    for (const size_t length :
         {1, 2, 3, 5, 100, 247, 248, 249, 250, 251, 499, 500, 501, 777, 1302, 1554, 1555}) {
        ByteVector message(length);
        for (uint8_t& byte : message) {
            byte = static_cast<uint8_t>(byteValue(random));
        }
        DataMatrixByteCompactor compactor;
        compactor.compact(message);
        ASSERT_TRUE(compactor.isSuccessful()) << length;
        ByteVector out;
        compactor.getCodewords(out);
        ASSERT_EQ(out.size(), capacityOf(compactor.getSymbolIndex())) << length;

        ASSERT_EQ(out[0], 231);
        size_t position = 2;
        const uint8_t first = derandomize(out[position - 1], position);
        ++position;
        size_t decodedLength = first;
        if (first >= 250) {
            decodedLength = 250 * (first - 249u) + derandomize(out[position - 1], position);
            ++position;
        }
        ASSERT_EQ(decodedLength, length);
        ASSERT_GE(out.size(), position - 1 + length);
        ByteVector data;
        for (size_t k = 0; k < length; ++k, ++position) {
            data.push_back(derandomize(out[position - 1], position));
        }
        EXPECT_EQ(data, message) << length;

        // The smallest symbol that holds latch, length and data.
        const size_t used = position - 1;
        EXPECT_EQ(compactor.getSymbolIndex(), compactor.selectSymbolIndex(static_cast<int32_t>(used)));
        if (used < out.size()) {
            EXPECT_EQ(out[used], 129) << length;
            for (size_t k = used + 1; k < out.size(); ++k) {
                EXPECT_EQ(out[k], dmx::DataMatrixPadder::randomize253(129, static_cast<int32_t>(k) + 1));
            }
        }
    }
}

}  // namespace
