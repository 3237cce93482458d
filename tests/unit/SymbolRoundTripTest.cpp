// ASCII-encoded messages taken through error correction, placement and rendering in every square
// symbol size and at module sizes 1 to 4, then read back by independent decoders.
#ifdef DMX_HAVE_DECODERS

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "Decoders.h"
#include "SymbolPipeline.h"
#include "compaction/DataMatrixAsciiCompactor.h"
#include "symbol/DataMatrixSymbolTable.h"

namespace {

using dmx::ByteVector;
using dmx::DataMatrixSymbolTable;

constexpr int32_t largest = DataMatrixSymbolTable::largestSquare;

// Messages that fill the data capacity of a symbol exactly, or up to one pad, in ASCII encodation:
// digit pairs (one codeword per two digits), text without digits (one per character), and bytes
// 128 to 255 (two each, Upper Shift and the byte).
enum class Kind { Digits, Text, HighBytes };

ByteVector messageFilling(int32_t symbolIndex, Kind kind, std::mt19937& random) {
    const auto capacity =
        static_cast<size_t>(DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(symbolIndex)]);
    const std::string text =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
    ByteVector message;
    switch (kind) {
        case Kind::Digits:
            for (size_t i = 0; i < 2 * capacity; ++i) {
                message.push_back(static_cast<uint8_t>('0' + random() % 10));
            }
            break;
        case Kind::Text:
            for (size_t i = 0; i < capacity; ++i) {
                message.push_back(static_cast<uint8_t>(text[random() % text.size()]));
            }
            break;
        case Kind::HighBytes:
            for (size_t i = 0; i < capacity / 2; ++i) {
                message.push_back(static_cast<uint8_t>(128 + random() % 128));
            }
            break;
    }
    return message;
}

const char* nameOf(Kind kind) {
    return kind == Kind::Digits ? "digits" : kind == Kind::Text ? "text" : "bytes 128-255";
}

class SymbolRoundTrip : public ::testing::TestWithParam<int32_t> {};

TEST_P(SymbolRoundTrip, AsciiMessagesDecodeToTheirBytesAtModuleSizesOneToFour) {
    const int32_t index = GetParam();
    std::mt19937 random(static_cast<uint32_t>(index) + 17);
    for (const Kind kind : {Kind::Digits, Kind::Text, Kind::HighBytes}) {
        const ByteVector message = messageFilling(index, kind, random);
        dmx::DataMatrixAsciiCompactor compactor;
        compactor.compact(message);
        ASSERT_TRUE(compactor.isSuccessful());
        ASSERT_EQ(compactor.getSymbolIndex(), index) << nameOf(kind);
        ByteVector codewords;
        compactor.getCodewords(codewords);

        for (int32_t moduleSize = 1; moduleSize <= 4; ++moduleSize) {
            const std::string label = "symbol " + std::to_string(index) + ", " + nameOf(kind) + ", " +
                                      std::to_string(moduleSize) + " px";
            const auto image = dmxtest::renderCodewords(codewords, index, moduleSize);
            const dmxtest::BitImage bits = dmxtest::bitImageOf(*image);
            // zxing-cpp 1.4 does not implement the ISO/IEC 16022 block interleaving of the
            // 144 x 144 symbol (8 blocks of 156 and 2 of 155 data codewords), so that size is
            // read by libdmtx alone.
            if (index != largest) {
                const std::optional<dmxtest::DecodedSymbol> zxing = dmxtest::decodeWithZxing(bits);
                ASSERT_TRUE(zxing.has_value()) << label;
                EXPECT_EQ(zxing->bytes, message) << label;
                EXPECT_EQ(zxing->symbologyIdentifier, "]d1") << label;
            }
            const std::optional<dmxtest::DecodedSymbol> dmtx = dmxtest::decodeWithDmtx(bits);
            ASSERT_TRUE(dmtx.has_value()) << label;
            EXPECT_EQ(dmtx->bytes, message) << label;
        }
    }
}

TEST(SymbolRoundTrip, EveryByteValueDecodes) {
    ByteVector message;
    for (int value = 0; value < 256; ++value) {
        message.push_back(static_cast<uint8_t>(value));
    }
    dmx::DataMatrixAsciiCompactor compactor;
    compactor.compact(message);
    ASSERT_TRUE(compactor.isSuccessful());
    ByteVector codewords;
    compactor.getCodewords(codewords);
    const auto image = dmxtest::renderCodewords(codewords, compactor.getSymbolIndex(), 2);
    const std::optional<dmxtest::DecodedSymbol> zxing = dmxtest::decodeWithZxing(dmxtest::bitImageOf(*image));
    ASSERT_TRUE(zxing.has_value());
    EXPECT_EQ(zxing->bytes, message);
    const std::optional<dmxtest::DecodedSymbol> dmtx = dmxtest::decodeWithDmtx(dmxtest::bitImageOf(*image));
    ASSERT_TRUE(dmtx.has_value());
    EXPECT_EQ(dmtx->bytes, message);
}

INSTANTIATE_TEST_SUITE_P(EverySquareSize, SymbolRoundTrip, ::testing::Range(0, largest + 1));

}  // namespace

#endif
