// C40, Text and X12 streams rendered into symbols and read back by independent decoders: every
// end-of-data rule, and random messages across the symbol sizes.
#ifdef DMX_HAVE_DECODERS

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CodewordReadBack.h"
#include "RandomMessages.h"
#include "TestBytes.h"
#include "compaction/DataMatrixC40Compactor.h"
#include "compaction/DataMatrixTextCompactor.h"
#include "compaction/DataMatrixX12Compactor.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace {

using dmx::ByteVector;
using dmxtest::bytes;

struct Scheme {
    const char* name;
    dmx::DataMatrixCompactor& compactor;
};

// Compacts and, when successful, reads the symbol back; the decoded bytes must be the message.
// Returns the symbol index, -1 when the compactor did not succeed.
int32_t expectRoundTrip(const Scheme& scheme, const ByteVector& message, const std::string& label) {
    scheme.compactor.compact(message);
    if (!scheme.compactor.isSuccessful()) {
        return -1;
    }
    ByteVector codewords;
    scheme.compactor.getCodewords(codewords);
    const int32_t symbolIndex = scheme.compactor.getSymbolIndex();
    const auto decoded = dmxtest::readBackCodewords(codewords, symbolIndex);
    EXPECT_TRUE(decoded.has_value()) << scheme.name << " " << label << ", symbol " << symbolIndex;
    if (decoded) {
        EXPECT_EQ(decoded->bytes, message) << scheme.name << " " << label << ", symbol " << symbolIndex;
    }
    return symbolIndex;
}

TEST(TripletRoundTrip, EndOfDataRulesDecode) {
    dmx::DataMatrixC40Compactor c40;
    dmx::DataMatrixTextCompactor text;
    dmx::DataMatrixX12Compactor x12;
    struct Case {
        Scheme scheme;
        ByteVector message;
    };
    const Case cases[] = {
        {{"C40", c40}, bytes("ABC")},           // full symbol, no unlatch
        {{"C40", c40}, bytes("ABCD")},          // unlatch, ASCII, second size choice
        {{"C40", c40}, bytes("ABCDEFGHIJ")},    // last codeword as ASCII without unlatch
        {{"C40", c40}, bytes("AIMAIMAIM")},     // unlatch fills the symbol
        {{"C40", c40}, bytes("ABCABCABCABC")},  // unlatch and pads
        {{"C40", c40}, bytes("ABC12")},         // digits after the unlatch
        {{"C40", c40}, bytes("a1")},
        {{"C40", c40}, ByteVector{'A', 'B', 'C', 'a', 200}},  // Upper Shift after the unlatch
        {{"C40", c40}, ByteVector{225, 'A', 'A', 0, 31, 127, 128, 255}},
        {{"Text", text}, bytes("aimaimaim")},
        {{"Text", text}, bytes("ABC")},
        {{"Text", text}, ByteVector{233}},
        {{"Text", text}, bytes("abcdefghij")},
        {{"Text", text}, bytes("Hello, World! {x|y}~`")},
        {{"X12", x12}, bytes("ABC")},
        {{"X12", x12}, bytes("ABCD")},
        {{"X12", x12}, bytes("*>\r")},
        {{"X12", x12}, bytes("123456")},
        {{"X12", x12}, bytes("ABCDEFGHIJ")},
        {{"X12", x12}, bytes("ABC12")},
    };
    for (const Case& c : cases) {
        const std::string label = ::testing::PrintToString(c.message);
        EXPECT_GE(expectRoundTrip(c.scheme, c.message, label), 0) << c.scheme.name << " " << label;
    }
}

// A few hundred symbols. Each source is one random message of the longest length that can fit;
// of its prefixes, the shortest and the longest that land in each symbol size are read back, so
// every size from 10 x 10 to 144 x 144 is decoded.
TEST(TripletRoundTrip, RandomMessagesDecodeInEverySize) {
    constexpr std::string_view x12Bytes = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 \r*>";
    constexpr size_t longestFitting = 2335;
    constexpr auto sizes = static_cast<size_t>(dmx::DataMatrixSymbolTable::squareCount);
    dmx::DataMatrixC40Compactor c40;
    dmx::DataMatrixTextCompactor text;
    dmx::DataMatrixX12Compactor x12;
    dmxtest::RandomMessages random(99);
    const auto x12Message = [&random, x12Bytes](size_t length) {
        ByteVector message(length);
        for (uint8_t& byte : message) {
            byte = static_cast<uint8_t>(x12Bytes[static_cast<size_t>(random.uniform(0, 39))]);
        }
        return message;
    };
    const auto fromKind = [&random](dmxtest::RandomMessages::Kind kind, size_t length) {
        ByteVector message = random.make(kind, length);
        // libdmtx, the reader of 144 x 144, stops at a NUL byte.
        std::replace(message.begin(), message.end(), uint8_t{0}, uint8_t{1});
        return message;
    };
    struct Source {
        Scheme scheme;
        ByteVector message;
        // Capitals, small letters and X12 bytes add at most one codeword a byte and so pass
        // through every size; mixed bytes may jump over a small one.
        bool everySize;
    };
    const Source sources[] = {
        {{"C40", c40}, fromKind(dmxtest::RandomMessages::capitals, longestFitting), true},
        {{"C40", c40}, fromKind(dmxtest::RandomMessages::mixed, longestFitting), false},
        {{"Text", text}, fromKind(dmxtest::RandomMessages::smallLetters, longestFitting), true},
        {{"Text", text}, fromKind(dmxtest::RandomMessages::mixed, longestFitting), false},
        {{"X12", x12}, x12Message(longestFitting), true},
    };
    for (const Source& source : sources) {
        constexpr size_t none = SIZE_MAX;
        std::vector<size_t> shortest(sizes, none);
        std::vector<size_t> longest(sizes, none);
        for (size_t length = 0; length <= source.message.size(); ++length) {
            source.scheme.compactor.compact(
                ByteVector(source.message.begin(), source.message.begin() + length));
            if (source.scheme.compactor.isSuccessful()) {
                const auto index = static_cast<size_t>(source.scheme.compactor.getSymbolIndex());
                shortest[index] = std::min(shortest[index], length);
                longest[index] = length;
            }
        }
        for (size_t index = 0; index < sizes; ++index) {
            for (const size_t length : {shortest[index], longest[index]}) {
                if (length == none) {
                    continue;
                }
                const ByteVector prefix(source.message.begin(), source.message.begin() + length);
                expectRoundTrip(source.scheme, prefix, "prefix of " + std::to_string(length) + " bytes");
            }
        }
        if (source.everySize) {
            for (size_t index = 0; index < sizes; ++index) {
                EXPECT_NE(shortest[index], none) << source.scheme.name << ": no prefix in symbol " << index;
            }
        }
    }
}

}  // namespace

#endif
