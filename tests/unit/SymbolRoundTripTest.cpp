// ASCII-encoded messages taken through error correction, placement and rendering in every symbol
// size (the squares also through the ASCII compactor, at module sizes 1 to 4), then read back by
// independent decoders.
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
#include "compaction/DataMatrixPadder.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "symbol/DataMatrixMatrix.h"
#include "symbol/DataMatrixMatrixBuilder.h"
#include "symbol/DataMatrixReedSolomon.h"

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
            const dmxtest::BitImage bits = dmxtest::bitImageOf(image);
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
    const std::optional<dmxtest::DecodedSymbol> zxing = dmxtest::decodeWithZxing(dmxtest::bitImageOf(image));
    ASSERT_TRUE(zxing.has_value());
    EXPECT_EQ(zxing->bytes, message);
    const std::optional<dmxtest::DecodedSymbol> dmtx = dmxtest::decodeWithDmtx(dmxtest::bitImageOf(image));
    ASSERT_TRUE(dmtx.has_value());
    EXPECT_EQ(dmtx->bytes, message);
}

INSTANTIATE_TEST_SUITE_P(EverySquareSize, SymbolRoundTrip, ::testing::Range(0, largest + 1));

size_t columnOf(const DataMatrixSymbolTable::Column& column, int32_t symbolIndex) {
    return static_cast<size_t>(column[static_cast<size_t>(symbolIndex)]);
}

// A message of text (one ASCII codeword per character) then digit pairs (one per pair), written as
// ISO/IEC 16022 writes ASCII: a character as its value + 1, a pair as 130 + its value.
struct AsciiMessage {
    ByteVector bytes;
    ByteVector codewords;
};

AsciiMessage asciiMessage(size_t textLength, size_t digitPairs, std::mt19937& random) {
    const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz!\"#$%&'()*+,-./:;<=>?";
    AsciiMessage message;
    for (size_t i = 0; i < textLength; ++i) {
        const auto byte = static_cast<uint8_t>(text[random() % text.size()]);
        message.bytes.push_back(byte);
        message.codewords.push_back(static_cast<uint8_t>(byte + 1));
    }
    for (size_t i = 0; i < digitPairs; ++i) {
        const auto pair = static_cast<uint8_t>(random() % 100);
        message.bytes.push_back(static_cast<uint8_t>('0' + pair / 10));
        message.bytes.push_back(static_cast<uint8_t>('0' + pair % 10));
        message.codewords.push_back(static_cast<uint8_t>(130 + pair));
    }
    return message;
}

// zxing-cpp reads every size but 144 x 144 (see SymbolRoundTrip above); libdmtx every size but the
// DMRE ones of ISO/IEC 21471, which it does not know.
void expectDecoders(const dmx::PmpImage& image, int32_t symbolIndex, const ByteVector& message,
                    const std::string& label) {
    const dmxtest::BitImage bits = dmxtest::bitImageOf(image);
    if (symbolIndex != largest) {
        const std::optional<dmxtest::DecodedSymbol> zxing = dmxtest::decodeWithZxing(bits);
        ASSERT_TRUE(zxing.has_value()) << label << ": zxing";
        EXPECT_EQ(zxing->bytes, message) << label << ": zxing";
        // zxing-cpp 1.4 gives the DMRE sizes the modifier 7 (seen by running it); only their bytes
        // are compared.
        if (symbolIndex < DataMatrixSymbolTable::firstDmre) {
            EXPECT_EQ(zxing->symbologyIdentifier, "]d1") << label;
        }
    }
    if (symbolIndex < DataMatrixSymbolTable::firstDmre) {
        const std::optional<dmxtest::DecodedSymbol> dmtx = dmxtest::decodeWithDmtx(bits);
        ASSERT_TRUE(dmtx.has_value()) << label << ": libdmtx";
        EXPECT_EQ(dmtx->bytes, message) << label << ": libdmtx";
    }
}

class EverySizeRoundTrip : public ::testing::TestWithParam<int32_t> {
  protected:
    std::string label(const std::string& what) const {
        const int32_t index = GetParam();
        return std::to_string(DataMatrixSymbolTable::rows[static_cast<size_t>(index)]) + " x " +
               std::to_string(DataMatrixSymbolTable::cols[static_cast<size_t>(index)]) + " (" +
               std::to_string(index) + "), " + what;
    }
};

// Each size's data capacity filled exactly, without a pad, and a short message completed by the
// pads of the standard; at one pixel a module and at four.
TEST_P(EverySizeRoundTrip, FullAndPaddedMessagesDecode) {
    const int32_t index = GetParam();
    const size_t capacity = columnOf(DataMatrixSymbolTable::dataCodewords, index);
    std::mt19937 random(static_cast<uint32_t>(index) + 101);
    const AsciiMessage full = asciiMessage(capacity / 3, capacity - capacity / 3, random);
    ASSERT_EQ(full.codewords.size(), capacity);
    AsciiMessage padded = asciiMessage((capacity + 1) / 2, 0, random);
    dmx::DataMatrixPadder().pad(padded.codewords, index);
    for (const int32_t moduleSize : {1, 4}) {
        const std::string px = ", " + std::to_string(moduleSize) + " px";
        expectDecoders(dmxtest::renderCodewords(full.codewords, index, moduleSize), index, full.bytes,
                       label("capacity filled" + px));
        expectDecoders(dmxtest::renderCodewords(padded.codewords, index, moduleSize), index, padded.bytes,
                       label("padded" + px));
    }
}

// The decoders still read the symbol when in every block as many codewords are wrong as its error
// correction can repair: so no other codeword may be misplaced or carry a wrong error-correction
// value, which a plain round trip, repaired by the error correction, would hide.
TEST_P(EverySizeRoundTrip, DecodesWithAsManyWrongCodewordsAsTheBlocksCorrect) {
    const int32_t index = GetParam();
    const size_t capacity = columnOf(DataMatrixSymbolTable::dataCodewords, index);
    const size_t blocks = columnOf(DataMatrixSymbolTable::blocks, index);
    const size_t correctable = columnOf(DataMatrixSymbolTable::ecPerBlock, index) / 2;
    std::mt19937 random(static_cast<uint32_t>(index) + 202);
    const AsciiMessage message = asciiMessage(capacity / 2, capacity - capacity / 2, random);
    ByteVector codewords = message.codewords;
    dmx::DataMatrixReedSolomon().addErrorCorrection(codewords, index);
    // Codeword i belongs to block i mod blocks: the first data codewords of each block, and its
    // last error-correction codeword, are made wrong.
    for (size_t block = 0; block < blocks; ++block) {
        for (size_t j = 0; j + 1 < correctable; ++j) {
            codewords[block + j * blocks] ^= 0x5A;
        }
        codewords[codewords.size() - blocks + block] ^= 0xC3;
    }
    dmx::DataMatrixMatrix matrix;
    dmx::DataMatrixMatrixBuilder().build(codewords, index, matrix);
    expectDecoders(dmxtest::renderMatrix(matrix, 2), index, message.bytes,
                   label(std::to_string(correctable) + " wrong codewords a block"));
}

INSTANTIATE_TEST_SUITE_P(EverySize, EverySizeRoundTrip,
                         ::testing::Range(0, DataMatrixSymbolTable::symbolCount));

}  // namespace

#endif
