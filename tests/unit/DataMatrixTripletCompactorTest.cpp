// C40, Text and X12 encodation: character sets, triplet packing, the end-of-data rules and the
// limit of the largest symbol.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RandomMessages.h"
#include "TestBytes.h"
#include "TripletStreamReader.h"
#include "compaction/DataMatrixC40Compactor.h"
#include "compaction/DataMatrixTextCompactor.h"
#include "compaction/DataMatrixTripletEncodation.h"
#include "compaction/DataMatrixX12Compactor.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace {

using dmx::ByteVector;
using dmx::DataMatrixTripletEncodation;
using dmxtest::bytes;
using dmxtest::repeated;
using dmxtest::TripletScheme;

std::unique_ptr<dmx::DataMatrixCompactor> makeCompactor(TripletScheme scheme) {
    switch (scheme) {
        case TripletScheme::C40:
            return std::make_unique<dmx::DataMatrixC40Compactor>();
        case TripletScheme::Text:
            return std::make_unique<dmx::DataMatrixTextCompactor>();
        case TripletScheme::X12:
            return std::make_unique<dmx::DataMatrixX12Compactor>();
    }
    return nullptr;
}

const char* nameOf(TripletScheme scheme) {
    switch (scheme) {
        case TripletScheme::C40:
            return "C40";
        case TripletScheme::Text:
            return "Text";
        case TripletScheme::X12:
            return "X12";
    }
    return "?";
}

size_t capacityOf(int32_t symbolIndex) {
    return static_cast<size_t>(dmx::DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(symbolIndex)]);
}

// One compaction and what came out of it; codewords only when successful.
struct Outcome {
    bool successful = false;
    int32_t symbolIndex = -1;
    ByteVector codewords;
};

Outcome run(TripletScheme scheme, const ByteVector& message) {
    const auto compactor = makeCompactor(scheme);
    compactor->compact(message);
    Outcome outcome;
    outcome.successful = compactor->isSuccessful();
    outcome.symbolIndex = compactor->getSymbolIndex();
    if (outcome.successful) {
        compactor->getCodewords(outcome.codewords);
    }
    return outcome;
}

struct StreamCase {
    TripletScheme scheme;
    ByteVector message;
    ByteVector codewords;
    int32_t symbolIndex;
};

void expectStreams(const std::vector<StreamCase>& cases) {
    for (const StreamCase& c : cases) {
        const Outcome outcome = run(c.scheme, c.message);
        const std::string label = std::string(nameOf(c.scheme)) + " " + ::testing::PrintToString(c.message);
        ASSERT_TRUE(outcome.successful) << label;
        EXPECT_EQ(outcome.codewords, c.codewords) << label;
        EXPECT_EQ(outcome.symbolIndex, c.symbolIndex) << label;
    }
}

TEST(TripletCompactor, WorkedExamples) {
    expectStreams({
        // All characters in triplets, symbol full: no unlatch.
        {TripletScheme::C40, bytes("ABC"), {230, 89, 233}, 0},
        // D left over with no room: unlatch and ASCII move the stream from 10 x 10 to 12 x 12.
        {TripletScheme::C40, bytes("ABCD"), {230, 89, 233, 254, 69}, 1},
        {TripletScheme::C40, bytes("ABCDEFG"), {230, 89, 233, 109, 36, 254, 72, 129}, 2},
        // One free codeword, one basic character left: J as ASCII without unlatch.
        {TripletScheme::C40, bytes("ABCDEFGHIJ"), {230, 89, 233, 109, 36, 128, 95, 75}, 2},
        {TripletScheme::C40, bytes("AIMAIMAIM"), {230, 91, 11, 91, 11, 91, 11, 254}, 2},
        {TripletScheme::C40, bytes("a1"), {230, 12, 174}, 0},
        {TripletScheme::Text, bytes("aimaimaim"), {239, 91, 11, 91, 11, 91, 11, 254}, 2},
        {TripletScheme::Text, bytes("ABC"), {239, 12, 171, 12, 212}, 1},
        {TripletScheme::Text, {233}, {239, 11, 7}, 0},
        {TripletScheme::X12, bytes("ABC"), {238, 89, 233}, 0},
        {TripletScheme::X12, bytes("ABCD"), {238, 89, 233, 254, 69}, 1},
        {TripletScheme::X12, bytes("AIMAIMAIM"), {238, 91, 11, 91, 11, 91, 11, 254}, 2},
        {TripletScheme::X12, bytes("*>\r"), {238, 6, 145}, 0},
        {TripletScheme::X12, bytes("123456"), {238, 32, 56, 51, 115}, 1},
    });
}

TEST(TripletCompactor, EndOfDataRules) {
    expectStreams({
        // Room left after whole triplets: unlatch, then the randomised pads (position 12: 147).
        {TripletScheme::C40,
         bytes("ABCABCABCABC"),
         {230, 89, 233, 89, 233, 89, 233, 89, 233, 254, 129, 147},
         3},
        // One free codeword but a shifted character (two values) left: unlatch, ASCII, larger symbol.
        {TripletScheme::C40,
         bytes("ABCDEFGHIa"),
         {230, 89, 233, 109, 36, 128, 95, 254, 98, 129, 251, 147},
         3},
        // One free codeword and two basic characters left: the same.
        {TripletScheme::C40,
         bytes("ABCDEFGHIJK"),
         {230, 89, 233, 109, 36, 128, 95, 254, 75, 76, 129, 147},
         3},
        // Digits after the unlatch are single ASCII codewords, not a pair (pad at position 8: 56).
        {TripletScheme::C40, bytes("ABC12"), {230, 89, 233, 254, 50, 51, 129, 56}, 2},
        {TripletScheme::X12, bytes("ABC12"), {238, 89, 233, 254, 50, 51, 129, 56}, 2},
        // Shifted characters inside triplets; the trailing ! does not complete one.
        {TripletScheme::C40, bytes("!A!"), {230, 6, 79, 254, 34}, 1},
        // A high byte left over is written with Upper Shift after the unlatch.
        {TripletScheme::C40, ByteVector{'A', 'B', 'C', 'a', 200}, {230, 89, 233, 254, 98, 235, 73, 129}, 2},
        // The first character alone may form the triplet part (three values).
        {TripletScheme::C40, {193}, {230, 10, 255}, 0},
        // Four values for one byte: Upper Shift, Shift 3 and the letter span two triplets.
        {TripletScheme::C40, ByteVector{225, 'A', 'A'}, {230, 10, 243, 8, 127}, 1},
        {TripletScheme::Text, ByteVector{193, 'a', 'a'}, {239, 10, 243, 8, 127}, 1},
    });
}

TEST(TripletCompactor, NotSuccessful) {
    struct Case {
        TripletScheme scheme;
        ByteVector message;
    };
    const Case cases[] = {
        // Fewer than three values.
        {TripletScheme::C40, {}},
        {TripletScheme::C40, bytes("A")},
        {TripletScheme::C40, bytes("AB")},
        {TripletScheme::C40, bytes("a")},
        {TripletScheme::Text, bytes("ab")},
        {TripletScheme::Text, bytes("A")},
        {TripletScheme::X12, bytes("AB")},
        // No leading run of characters whose value count is a multiple of three.
        {TripletScheme::C40, bytes("A a")},
        {TripletScheme::C40, {225}},
        {TripletScheme::Text, {193}},
        {TripletScheme::Text, ByteVector{'a', 225, 225, 225, 225}},  // 1, then 3 values each
        // X12 rejects the whole message for any byte outside its set, wherever it stands.
        {TripletScheme::X12, bytes("aBC")},
        {TripletScheme::X12, bytes("ABCDEFa")},
        {TripletScheme::X12, bytes("ABC\nDEF")},
        {TripletScheme::X12, bytes("AB!")},
        {TripletScheme::X12, ByteVector{'A', 'B', 'C', 128 + 'A'}},
        {TripletScheme::X12, ByteVector{'A', 'B', 'C', 0}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.scheme, c.message);
        EXPECT_FALSE(outcome.successful) << nameOf(c.scheme) << " " << ::testing::PrintToString(c.message);
        EXPECT_EQ(outcome.symbolIndex, -1) << nameOf(c.scheme) << " " << ::testing::PrintToString(c.message);
    }
}

TEST(TripletCompactor, FailedCompactReplacesEarlierSuccess) {
    dmx::DataMatrixX12Compactor compactor;
    compactor.compact(bytes("ABCDEF"));
    ASSERT_TRUE(compactor.isSuccessful());
    compactor.compact(bytes("abcdef"));
    EXPECT_FALSE(compactor.isSuccessful());
    compactor.compact(bytes("ABC"));
    ASSERT_TRUE(compactor.isSuccessful());
    ByteVector out{1, 2, 3, 4, 5, 6, 7, 8, 9};
    compactor.getCodewords(out);
    EXPECT_EQ(out, (ByteVector{238, 89, 233}));
}

// Each triplet AAA packs to 89, 191; the expected streams are built from that unit.
TEST(TripletCompactor, LargestSymbolLimit) {
    const size_t largest = capacityOf(dmx::DataMatrixSymbolTable::largestSquare);
    struct Case {
        TripletScheme scheme;
        std::string letter;
        size_t count;
        std::optional<ByteVector> tail;  // after the latch and the triplets; none: not successful
        int32_t symbolIndex;
    };
    const Case cases[] = {
        // 778 triplets fill 1557 codewords: 254 completes the 144 x 144 symbol.
        {TripletScheme::C40, "A", 2334, ByteVector{254}, 23},
        {TripletScheme::X12, "A", 2334, ByteVector{254}, 23},
        {TripletScheme::Text, "a", 2334, ByteVector{254}, 23},
        // One letter more takes the last codeword as ASCII: the longest message that fits.
        {TripletScheme::C40, "A", 2335, ByteVector{66}, 23},
        {TripletScheme::X12, "A", 2335, ByteVector{66}, 23},
        {TripletScheme::Text, "a", 2335, ByteVector{98}, 23},
        // Two letters left need 254 and two ASCII codewords: 1560.
        {TripletScheme::C40, "A", 2336, std::nullopt, -1},
        {TripletScheme::X12, "A", 2336, std::nullopt, -1},
        {TripletScheme::Text, "a", 2337, std::nullopt, -1},
        {TripletScheme::C40, "A", 3200, std::nullopt, -1},
        // 519 triplets (1039 codewords) choose 120 x 120; 254, A, A still fit there.
        {TripletScheme::C40, "A", 1559, ByteVector{254, 66, 66}, 21},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.scheme, repeated(c.letter, c.count));
        const std::string label = std::string(nameOf(c.scheme)) + " " + std::to_string(c.count);
        ASSERT_EQ(outcome.successful, c.tail.has_value()) << label;
        if (!c.tail) {
            continue;
        }
        EXPECT_EQ(outcome.symbolIndex, c.symbolIndex) << label;
        ByteVector expected{dmxtest::latchOf(c.scheme)};
        for (size_t i = 0; i < c.count / 3; ++i) {
            expected.push_back(89);
            expected.push_back(191);
        }
        expected.insert(expected.end(), c.tail->begin(), c.tail->end());
        // Pads would follow here; in these cases the stream has reached the capacity already.
        ASSERT_LE(expected.size(), largest) << label;
        const size_t capacity = capacityOf(c.symbolIndex);
        ASSERT_EQ(outcome.codewords.size(), capacity) << label;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), outcome.codewords.begin())) << label;
    }
}

TEST(TripletEncodation, ValueLists) {
    using Values = std::vector<uint8_t>;
    struct Case {
        uint8_t byte;
        Values c40;
        Values text;
    };
    const Case cases[] = {
        {' ', {3}, {3}},
        {'0', {4}, {4}},
        {'9', {13}, {13}},
        {'A', {14}, {2, 1}},
        {'Z', {39}, {2, 26}},
        {'a', {2, 1}, {14}},
        {'z', {2, 26}, {39}},
        {0, {0, 0}, {0, 0}},
        {31, {0, 31}, {0, 31}},
        {'!', {1, 0}, {1, 0}},
        {'/', {1, 14}, {1, 14}},
        {':', {1, 15}, {1, 15}},
        {'@', {1, 21}, {1, 21}},
        {'[', {1, 22}, {1, 22}},
        {'_', {1, 26}, {1, 26}},
        {'`', {2, 0}, {2, 0}},
        {'{', {2, 27}, {2, 27}},
        {127, {2, 31}, {2, 31}},
        {128, {1, 30, 0, 0}, {1, 30, 0, 0}},
        {128 + ' ', {1, 30, 3}, {1, 30, 3}},
        {128 + 'A', {1, 30, 14}, {1, 30, 2, 1}},
        {128 + 'i', {1, 30, 2, 9}, {1, 30, 22}},
        {128 + '@', {1, 30, 1, 21}, {1, 30, 1, 21}},
        {255, {1, 30, 2, 31}, {1, 30, 2, 31}},
    };
    const auto listOf = [](const DataMatrixTripletEncodation& encodation, uint8_t byte) {
        const dmx::TripletValueList& list = encodation.characters[byte];
        return Values(list.value.begin(), list.value.begin() + list.size);
    };
    for (const Case& c : cases) {
        EXPECT_EQ(listOf(DataMatrixTripletEncodation::c40, c.byte), c.c40) << "C40 byte " << int{c.byte};
        EXPECT_EQ(listOf(DataMatrixTripletEncodation::text, c.byte), c.text) << "Text byte " << int{c.byte};
    }

    // X12: exactly 40 bytes, one value each, the values 0 to 39 each once.
    struct X12Case {
        uint8_t byte;
        int value;  // -1: outside the set
    };
    const X12Case x12Cases[] = {
        {'\r', 0}, {'*', 1},  {'>', 2},  {' ', 3},         {'0', 4},   {'9', 13},
        {'A', 14}, {'Z', 39}, {'a', -1}, {0, -1},          {'\n', -1}, {'!', -1},
        {'+', -1}, {'<', -1}, {'?', -1}, {128 + '\r', -1}, {255, -1},
    };
    for (const X12Case& c : x12Cases) {
        const Values expected = c.value < 0 ? Values{} : Values{static_cast<uint8_t>(c.value)};
        EXPECT_EQ(listOf(DataMatrixTripletEncodation::x12, c.byte), expected) << "X12 byte " << int{c.byte};
    }
    std::array<int, 40> seen{};
    for (int byte = 0; byte < 256; ++byte) {
        const Values list = listOf(DataMatrixTripletEncodation::x12, static_cast<uint8_t>(byte));
        ASSERT_LE(list.size(), 1U) << byte;
        if (!list.empty()) {
            ASSERT_LT(list[0], seen.size()) << byte;
            ++seen[list[0]];
        }
    }
    for (size_t value = 0; value < seen.size(); ++value) {
        EXPECT_EQ(seen[value], 1) << "X12 value " << value;
    }
}

// The sets are disjoint: no two bytes share a value list, so every list decodes to one byte. Text
// is C40 with the two letter cases exchanged and nothing else.
TEST(TripletEncodation, SetsAreDisjointAndTextSwapsLetterCases) {
    const auto swapCase = [](int byte) {
        const int low = byte & 0x7F;
        const bool letter = (low >= 'A' && low <= 'Z') || (low >= 'a' && low <= 'z');
        return letter ? byte ^ 0x20 : byte;
    };
    for (const DataMatrixTripletEncodation* encodation :
         {&DataMatrixTripletEncodation::c40, &DataMatrixTripletEncodation::text}) {
        for (int a = 0; a < 256; ++a) {
            const dmx::TripletValueList& first = encodation->characters[static_cast<size_t>(a)];
            ASSERT_GE(first.size, 1) << a;
            for (size_t i = 0; i < first.size; ++i) {
                EXPECT_LE(first.value[i], 39) << a;
            }
            for (int b = a + 1; b < 256; ++b) {
                const dmx::TripletValueList& second = encodation->characters[static_cast<size_t>(b)];
                EXPECT_FALSE(
                    first.size == second.size &&
                    std::equal(first.value.begin(), first.value.begin() + first.size, second.value.begin()))
                    << a << " and " << b;
            }
        }
    }
    EXPECT_NE(DataMatrixTripletEncodation::c40.latch, DataMatrixTripletEncodation::text.latch);
    for (int byte = 0; byte < 256; ++byte) {
        const dmx::TripletValueList& text =
            DataMatrixTripletEncodation::text.characters[static_cast<size_t>(byte)];
        const dmx::TripletValueList& c40 =
            DataMatrixTripletEncodation::c40.characters[static_cast<size_t>(swapCase(byte))];
        EXPECT_EQ(text.size, c40.size) << byte;
        EXPECT_EQ(text.value, c40.value) << byte;
    }
}

// A message drawn from one set of bytes.
ByteVector drawnFrom(dmxtest::RandomMessages& random, std::string_view set, size_t length) {
    ByteVector message(length);
    for (uint8_t& byte : message) {
        byte = static_cast<uint8_t>(
            set[static_cast<size_t>(random.uniform(0, static_cast<int>(set.size()) - 1))]);
    }
    return message;
}

constexpr std::string_view x12Bytes = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 \r*>";
// The bytes whose X12 value equals their C40 value.
constexpr std::string_view x12AsC40Bytes = x12Bytes.substr(0, 37);

// Whether the message can be written at all: at least three values and a leading run of
// characters whose value count is a multiple of three (counts from the character set rules).
bool hasTripletPart(TripletScheme scheme, const ByteVector& message) {
    if (scheme == TripletScheme::X12) {
        return message.size() >= 3 && std::all_of(message.begin(), message.end(), [](uint8_t byte) {
                   return x12Bytes.find(static_cast<char>(byte)) != std::string_view::npos;
               });
    }
    size_t total = 0;
    bool runFound = false;
    for (const uint8_t byte : message) {
        const int low = byte & 0x7F;
        const bool basic =
            low == ' ' || (low >= '0' && low <= '9') ||
            (scheme == TripletScheme::Text ? (low >= 'a' && low <= 'z') : (low >= 'A' && low <= 'Z'));
        total += (byte >= 128 ? 2U : 0U) + (basic ? 1U : 2U);
        runFound = runFound || total % 3 == 0;
    }
    return total >= 3 && runFound;
}

// Every successful stream is exactly its symbol's capacity and reads back to the message; short
// messages that can be written at all are always successful. Lengths 0 to 3200, every class of
// bytes plus messages from the X12 set.
TEST(TripletCompactor, RandomMessagesFillTheirSymbolAndReadBack) {
    dmxtest::RandomMessages random(20240601);
    // Even 580 bytes of four values each stay within 1558 codewords.
    constexpr size_t alwaysFits = 580;
    constexpr int x12Kind = dmxtest::RandomMessages::kindCount;
    size_t successes = 0;
    for (int round = 0; round < 300; ++round) {
        for (int kind = 0; kind <= x12Kind; ++kind) {
            const int longest = round % 3 == 0 ? 3200 : (round % 3 == 1 ? 40 : 700);
            const auto length = static_cast<size_t>(random.uniform(0, longest));
            const ByteVector message =
                kind == x12Kind ? drawnFrom(random, x12Bytes, length)
                                : random.make(static_cast<dmxtest::RandomMessages::Kind>(kind), length);
            for (const TripletScheme scheme : {TripletScheme::C40, TripletScheme::Text, TripletScheme::X12}) {
                const Outcome outcome = run(scheme, message);
                const std::string label = std::string(nameOf(scheme)) + " kind " + std::to_string(kind) +
                                          " length " + std::to_string(length);
                if (!hasTripletPart(scheme, message)) {
                    EXPECT_FALSE(outcome.successful) << label;
                    continue;
                }
                if (length <= alwaysFits) {
                    EXPECT_TRUE(outcome.successful) << label;
                }
                if (!outcome.successful) {
                    continue;
                }
                ++successes;
                ASSERT_GE(outcome.symbolIndex, 0) << label;
                ASSERT_LE(outcome.symbolIndex, dmx::DataMatrixSymbolTable::largestSquare) << label;
                ASSERT_EQ(outcome.codewords.size(), capacityOf(outcome.symbolIndex)) << label;
                EXPECT_EQ(dmxtest::readTripletStream(scheme, outcome.codewords), message) << label;
            }
        }
    }
    // The sample must exercise the success path broadly, not only the rejections.
    EXPECT_GT(successes, 1000U);
}

// For capitals, digits and space the X12 values equal the C40 values, so only the latch differs.
TEST(TripletCompactor, X12EqualsC40ExceptTheLatch) {
    dmxtest::RandomMessages random(7);
    for (int round = 0; round < 200; ++round) {
        const ByteVector message =
            drawnFrom(random, x12AsC40Bytes, static_cast<size_t>(random.uniform(0, round < 100 ? 30 : 2400)));
        const Outcome c40 = run(TripletScheme::C40, message);
        const Outcome x12 = run(TripletScheme::X12, message);
        ASSERT_EQ(c40.successful, x12.successful) << message.size();
        if (!c40.successful) {
            continue;
        }
        EXPECT_EQ(c40.symbolIndex, x12.symbolIndex) << message.size();
        ByteVector relatched = c40.codewords;
        relatched[0] = 238;
        EXPECT_EQ(relatched, x12.codewords) << message.size();
    }
}

}  // namespace
