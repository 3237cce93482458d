// The five compactors and their tie-break inside a frame: prefix codewords counted in the capacity
// (and so in each scheme's end-of-data rule), the symbol chosen among the allowed sizes by their
// order of preference, not by table index.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "TestBytes.h"
#include "compaction/CompactionFrame.h"
#include "compaction/DataMatrixCompactorManager.h"
#include "compaction/PrefixCodewords.h"
#include "core/DataMatrixEncoderException.h"
#include "core/SymbolSizeChoice.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace {

using dmx::ByteVector;
using dmx::CompactionFrame;
using dmx::DataMatrixCompactorManager;
using dmx::SymbolShape;
using dmx::SymbolSizeChoice;
using dmxtest::bytes;
using dmxtest::repeated;

std::string sizeName(int32_t symbolIndex) {
    const auto row = static_cast<size_t>(symbolIndex);
    return std::to_string(dmx::DataMatrixSymbolTable::rows[row]) + "x" +
           std::to_string(dmx::DataMatrixSymbolTable::cols[row]);
}

int32_t indexOf(int32_t rows, int32_t cols) {
    for (int32_t index = 0; index < dmx::DataMatrixSymbolTable::symbolCount; ++index) {
        const auto row = static_cast<size_t>(index);
        if (dmx::DataMatrixSymbolTable::rows[row] == rows && dmx::DataMatrixSymbolTable::cols[row] == cols) {
            return index;
        }
    }
    return -1;
}

struct Compacted {
    ByteVector codewords;
    std::string size;
};

// The automatic compaction, or the GS1 one, in the frame; nullopt when it throws MESSAGE_TOO_BIG.
std::optional<Compacted> compactIn(const CompactionFrame& frame, const ByteVector& message,
                                   bool gs1 = false) {
    DataMatrixCompactorManager manager(frame);
    ByteVector codewords;
    int32_t symbolIndex = -1;
    try {
        if (gs1) {
            manager.compactGs1(message, codewords, symbolIndex);
        } else {
            manager.compactAuto(message, codewords, symbolIndex);
        }
    } catch (const dmx::DataMatrixEncoderException& error) {
        EXPECT_EQ(error.getErrorCode(), dmx::DataMatrixEncoderException::MESSAGE_TOO_BIG);
        return std::nullopt;
    }
    EXPECT_EQ(
        codewords.size(),
        static_cast<size_t>(dmx::DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(symbolIndex)]));
    return Compacted{codewords, sizeName(symbolIndex)};
}

const ByteVector sequencePrefix = {233, 15, 1, 1};  // Structured Append 1 of 2, file 1
const ByteVector programmingPrefix = {234};

TEST(CompactionFrame, PrefixComesFirstAndCountsInTheCapacity) {
    struct Case {
        const char* label;
        SymbolSizeChoice sizes;
        const ByteVector& prefix;
        ByteVector message;
        bool gs1;
        ByteVector start;  // the stream's first codewords; empty: too big
        std::string size;
    };
    const ByteVector none;
    const Case cases[] = {
        // 4 + 5 codewords: 8 x 32 (10), one pad.
        {"prefix and ASCII",
         SymbolSizeChoice::fixed(indexOf(8, 32)),
         sequencePrefix,
         bytes("Hello"),
         false,
         {233, 15, 1, 1, 73, 102, 109, 109, 112, 129},
         "8x32"},
        // Without the prefix C40 needs its unlatch in 14 x 14 (8); with it the triplets end the
        // symbol exactly, and ASCII would need 10.
        {"C40 ends the symbol",
         SymbolSizeChoice(),
         programmingPrefix,
         bytes("AIMAIMAIM"),
         false,
         {234, 230, 91, 11, 91, 11, 91, 11},
         "14x14"},
        {"C40 without prefix",
         SymbolSizeChoice(),
         none,
         bytes("AIMAIMAIM"),
         false,
         {230, 91, 11, 91, 11, 91, 11, 254},
         "14x14"},
        // FNC1 after Structured Append, then digit pairs: 13 codewords in 18 x 18.
        {"GS1 after the prefix",
         SymbolSizeChoice(),
         sequencePrefix,
         bytes("(01)09501101530003"),
         true,
         {233, 15, 1, 1, 232, 131, 139, 180, 141, 131, 183, 130, 133, 129},
         "18x18"},
        {"an empty message",
         SymbolSizeChoice(),
         sequencePrefix,
         bytes(""),
         false,
         {233, 15, 1, 1, 129},
         "12x12"},
        {"the prefix alone is too big", SymbolSizeChoice::fixed(0), sequencePrefix, bytes(""), false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<Compacted> result = compactIn({c.prefix, c.sizes}, c.message, c.gs1);
        if (c.start.empty()) {
            EXPECT_FALSE(result.has_value());
            continue;
        }
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->size, c.size);
        ASSERT_GE(result->codewords.size(), c.start.size());
        EXPECT_EQ(ByteVector(result->codewords.begin(), result->codewords.begin() + c.start.size()), c.start);
    }
}

TEST(CompactionFrame, SizesAreChosenByPreferenceAmongTheAllowedOnes) {
    struct Case {
        const char* label;
        SymbolShape shape;
        ByteVector message;
        std::string size;  // empty: too big
    };
    // a!b@... takes 16 codewords in ASCII, 17 in Text (punctuation takes two values) and 18 in
    // Base 256: among the squares all fit 18 x 18 and ASCII wins the tie; with rectangles ASCII
    // fills 12 x 26, the smaller symbol, though its table index is larger than that of 18 x 18,
    // which Base 256 holds.
    const ByteVector punctuated = bytes("a!b@c#d$e%f^g&h*");
    const Case cases[] = {
        {"squares", SymbolShape::Square, punctuated, "18x18"},
        {"any", SymbolShape::Any, punctuated, "12x26"},
        {"rectangles", SymbolShape::Rectangle, punctuated, "12x26"},
        // 50 and 70 ASCII codewords: 20 x 44 (56) and 26 x 40 (70) are smaller than 32 x 32 and 36 x 36.
        {"dmre, 50 codewords", SymbolShape::Dmre, repeated("12", 50), "20x44"},
        {"dmre, 70 codewords", SymbolShape::Dmre, repeated("12", 70), "26x40"},
        {"any, 70 codewords", SymbolShape::Any, repeated("12", 70), "36x36"},
        // 72 capitals are 24 C40 triplets, 49 codewords with the latch: 16 x 48 exactly, no unlatch.
        {"C40 fills the largest rectangle", SymbolShape::Rectangle, repeated("A", 72), "16x48"},
        // One capital more needs the unlatch and an ASCII codeword: no rectangle holds 51.
        {"C40 one past the largest rectangle", SymbolShape::Rectangle, repeated("A", 73), ""},
        {"C40 triplets past the largest rectangle", SymbolShape::Rectangle, repeated("A", 90), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<Compacted> result =
            compactIn({{}, SymbolSizeChoice::ofShape(c.shape)}, c.message);
        if (c.size.empty()) {
            EXPECT_FALSE(result.has_value());
            continue;
        }
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->size, c.size);
    }
}

// The search of the squares alone picks what the squares' own choice picks, for every count from
// below the smallest to past the largest capacity.
TEST(CompactionFrame, SmallestSquareIsTheSquaresChoiceForEveryCount) {
    const SymbolSizeChoice squares = SymbolSizeChoice::ofShape(SymbolShape::Square);
    const int64_t largest =
        dmx::DataMatrixSymbolTable::dataCodewords[dmx::DataMatrixSymbolTable::largestSquare];
    for (int64_t count = -1; count <= largest + 2; ++count) {
        ASSERT_EQ(SymbolSizeChoice::smallestSquareFor(count), squares.select(count)) << count;
    }
}

ByteVector codewordsOf(const dmx::PrefixCodewords& prefix) {
    return ByteVector(prefix.begin(), prefix.end());
}

TEST(PrefixCodewords, EachFieldInItsPlace) {
    dmx::PrefixFields all;
    all.structuredAppend = dmx::StructuredAppend{3, 7, 255};
    all.fnc1First = true;
    all.eci = 16382;
    EXPECT_EQ(codewordsOf(dmx::prefixCodewords(all)), (ByteVector{233, 42, 2, 1, 232, 241, 191, 254}));
    dmx::PrefixFields programming;
    programming.readerProgramming = true;
    programming.eci = 26;
    EXPECT_EQ(codewordsOf(dmx::prefixCodewords(programming)), (ByteVector{234, 241, 27}));
    EXPECT_EQ(codewordsOf(dmx::prefixCodewords(dmx::PrefixFields{})), ByteVector{});
}

}  // namespace
