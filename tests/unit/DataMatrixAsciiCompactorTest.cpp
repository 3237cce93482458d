// ASCII encodation: digit pairs, Upper Shift, GS1 mode and the size limit of the largest symbol.
#include <gtest/gtest.h>

#include <string>

#include "TestBytes.h"
#include "compaction/DataMatrixAsciiCompactor.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace {

using dmx::ByteVector;
using dmx::DataMatrixAsciiCompactor;

using dmxtest::bytes;

TEST(AsciiCompactor, WorkedExamples) {
    struct Case {
        ByteVector message;
        bool gs1Mode;
        ByteVector codewords;
        int32_t symbolIndex;
    };
    const Case cases[] = {
        {bytes("123456"), false, {142, 164, 186}, 0},
        {bytes("123"), false, {142, 52, 129}, 0},
        {bytes("A"), false, {66, 129, 70}, 0},
        {{}, false, {129, 175, 70}, 0},
        {{}, true, {129, 175, 70}, 0},
        {{233}, false, {235, 106, 129}, 0},
        {{255}, false, {235, 128, 129}, 0},
        {bytes("A1B2"), false, {66, 50, 67, 51, 129}, 1},
        {bytes("9@9"), false, {58, 65, 58}, 0},
        {bytes("9@9"), true, {232, 58, 232, 58, 129}, 1},
        {bytes("0112345678901231"), true, {232, 131, 142, 164, 186, 208, 220, 142, 161, 129, 251, 147}, 3},
        // A digit before the separator stands alone; the digits after it pair among themselves.
        {bytes("1@23"), true, {232, 50, 232, 153, 129}, 1},
        // Bytes 0 and 127 are ordinary ASCII bytes; 128 is the first that needs Upper Shift.
        {{0, 127, 128}, false, {1, 128, 235, 1, 129}, 1},
    };
    for (const Case& c : cases) {
        DataMatrixAsciiCompactor compactor;
        compactor.gs1Mode = c.gs1Mode;
        compactor.compact(c.message);
        ASSERT_TRUE(compactor.isSuccessful()) << ::testing::PrintToString(c.message);
        ByteVector out;
        compactor.getCodewords(out);
        EXPECT_EQ(out, c.codewords) << ::testing::PrintToString(c.message) << " gs1=" << c.gs1Mode;
        EXPECT_EQ(compactor.getSymbolIndex(), c.symbolIndex) << ::testing::PrintToString(c.message);
    }
}

TEST(AsciiCompactor, LargestSymbolLimit) {
    constexpr int32_t largest = dmx::DataMatrixSymbolTable::largestSquare;
    const auto capacity =
        static_cast<size_t>(dmx::DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(largest)]);
    // Each message repeats one unit; a fitting one fills the largest symbol exactly, with no pad.
    struct Case {
        ByteVector unit;
        ByteVector unitCodewords;
        size_t repeats;
        bool fits;
    };
    const Case cases[] = {
        {bytes("77"), {207}, capacity, true},   {bytes("x"), {121}, capacity, true},
        {{200}, {235, 73}, capacity / 2, true}, {bytes("7"), {}, 2 * capacity + 1, false},
        {bytes("x"), {}, capacity + 1, false},  {{200}, {}, capacity / 2 + 1, false},
    };
    for (const Case& c : cases) {
        ByteVector message;
        ByteVector expected;
        for (size_t i = 0; i < c.repeats; ++i) {
            message.insert(message.end(), c.unit.begin(), c.unit.end());
            expected.insert(expected.end(), c.unitCodewords.begin(), c.unitCodewords.end());
        }
        DataMatrixAsciiCompactor compactor;
        compactor.compact(message);
        EXPECT_EQ(compactor.isSuccessful(), c.fits) << message.size() << " bytes like " << int{c.unit[0]};
        if (c.fits) {
            ByteVector out;
            compactor.getCodewords(out);
            EXPECT_EQ(compactor.getSymbolIndex(), largest);
            EXPECT_EQ(out, expected) << message.size() << " bytes like " << int{c.unit[0]};
        }
    }
}

TEST(AsciiCompactor, NewCompactorIsNotSuccessfulAndCompactStartsAfresh) {
    DataMatrixAsciiCompactor compactor;
    EXPECT_FALSE(compactor.isSuccessful());
    EXPECT_EQ(compactor.getSymbolIndex(), -1);

    compactor.compact(ByteVector(40, 'a'));
    ASSERT_TRUE(compactor.isSuccessful());
    compactor.compact(bytes("A"));
    ASSERT_TRUE(compactor.isSuccessful());
    ByteVector out(100, 7);
    compactor.getCodewords(out);
    EXPECT_EQ(out, (ByteVector{66, 129, 70}));
    EXPECT_EQ(compactor.getSymbolIndex(), 0);

    compactor.compact(ByteVector(3000, 'a'));
    EXPECT_FALSE(compactor.isSuccessful());
}

}  // namespace
