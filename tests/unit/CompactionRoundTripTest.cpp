// The manager's codewords, rendered into a symbol, read back by independent decoders: random
// messages of every character class in automatic mode, random element strings in GS1 mode.
#ifdef DMX_HAVE_DECODERS

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "CodewordReadBack.h"
#include "RandomMessages.h"
#include "SymbolPipeline.h"
#include "compaction/DataMatrixCompactorManager.h"
#include "core/DataMatrixEncoderException.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace {

using dmx::ByteVector;

constexpr int32_t largest = dmx::DataMatrixSymbolTable::largestSquare;

TEST(CompactionRoundTrip, AutomaticModeDecodesToTheMessage) {
    // Short and middle lengths, some near the largest symbols, and random ones; the longest
    // fitting message depends on the class, so some of these are too long for every scheme.
    dmxtest::RandomMessages source(5);
    const std::vector<size_t> lengths =
        source.lengthsWithRandom({1, 2, 3, 4, 7, 12, 30, 61, 140, 400, 1000, 1500, 2300, 3100}, 14, 3200);
    int decodedLargest = 0;
    for (const auto& [message, label] : source.everyKind(lengths)) {
        ByteVector codewords;
        int32_t symbolIndex = -1;
        try {
            dmx::DataMatrixCompactorManager().compactAuto(message, codewords, symbolIndex);
        } catch (const dmx::DataMatrixEncoderException&) {
            continue;  // too long for every scheme; the manager tests check when that happens
        }
        const auto decoded = dmxtest::readBackCodewords(codewords, symbolIndex);
        ASSERT_TRUE(decoded.has_value()) << label << ", symbol " << symbolIndex;
        if (symbolIndex == largest) {
            ++decodedLargest;
        } else {
            EXPECT_EQ(decoded->symbologyIdentifier, "]d1") << label;
        }
        EXPECT_EQ(decoded->bytes, message) << label << ", symbol " << symbolIndex;
    }
    EXPECT_GT(decodedLargest, 0) << "no message reached the 144 x 144 symbol";
}

// One AI of the length table with the data lengths it accepts and whether its length is predefined.
struct AiForm {
    std::string ai;
    int minLength;
    int maxLength;
    bool numeric;
    bool predefined;
};

TEST(CompactionRoundTrip, Gs1ModeDecodesWithFnc1First) {
    const AiForm forms[] = {
        {"00", 18, 18, true, true},    {"01", 14, 14, true, true},   {"11", 6, 6, true, true},
        {"17", 6, 6, true, true},      {"20", 2, 2, true, true},     {"3103", 6, 6, true, true},
        {"412", 13, 13, true, true},   {"10", 1, 20, false, false},  {"21", 1, 20, false, false},
        {"22", 1, 29, false, false},   {"30", 1, 6, true, false},    {"91", 1, 90, false, false},
        {"253", 13, 30, false, false}, {"421", 3, 12, false, false}, {"8003", 14, 30, false, false},
    };
    const std::string alphanumerics = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-./ @";
    dmxtest::RandomMessages random(17);
    for (int round = 0; round < 60; ++round) {
        std::string input;
        ByteVector expected;
        const int elements = random.uniform(1, 6);
        for (int e = 0; e < elements; ++e) {
            const AiForm& form = forms[static_cast<size_t>(random.uniform(0, std::size(forms) - 1))];
            std::string data;
            const int dataLength = random.uniform(form.minLength, form.maxLength);
            for (int d = 0; d < dataLength; ++d) {
                data.push_back(form.numeric ? static_cast<char>(random.uniform('0', '9'))
                                            : alphanumerics[static_cast<size_t>(random.uniform(
                                                  0, static_cast<int>(alphanumerics.size()) - 1))]);
            }
            input += "(" + form.ai + ")" + data;
            // zxing shows every FNC1 after the first as byte 29: separators and data bytes 64 alike.
            for (const char c : form.ai + data) {
                expected.push_back(c == '@' ? 29 : static_cast<uint8_t>(c));
            }
            if (!form.predefined && e + 1 < elements) {
                expected.push_back(29);
            }
        }
        ByteVector codewords;
        int32_t symbolIndex = -1;
        dmx::DataMatrixCompactorManager().compactGs1(ByteVector(input.begin(), input.end()), codewords,
                                                     symbolIndex);
        ASSERT_LT(symbolIndex, largest) << input;
        const auto image = dmxtest::renderCodewords(codewords, symbolIndex, 1);
        const auto decoded = dmxtest::decodeWithZxing(dmxtest::bitImageOf(image));
        ASSERT_TRUE(decoded.has_value()) << input;
        EXPECT_EQ(decoded->symbologyIdentifier, "]d2") << input;
        EXPECT_EQ(decoded->bytes, expected) << input;
    }
}

}  // namespace

#endif
