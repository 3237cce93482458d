// The compaction manager: the tie-break between the five encodations, GS1 mode, the errors and
// their untouched outputs, and the choice over many random messages checked against each scheme.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "RandomMessages.h"
#include "TestBytes.h"
#include "compaction/CompactionFrame.h"
#include "compaction/DataMatrixAsciiCompactor.h"
#include "compaction/DataMatrixByteCompactor.h"
#include "compaction/DataMatrixC40Compactor.h"
#include "compaction/DataMatrixCompactorManager.h"
#include "compaction/DataMatrixTextCompactor.h"
#include "compaction/DataMatrixX12Compactor.h"
#include "core/DataMatrixEncoderException.h"
#include "core/SymbolSizeChoice.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace {

using dmx::ByteVector;
using dmx::DataMatrixCompactorManager;
using dmx::DataMatrixEncoderException;

using dmxtest::bytes;
using dmxtest::repeated;

enum class Scheme { ascii, byte, c40, text, x12 };
constexpr std::array<Scheme, 5> allSchemes = {Scheme::ascii, Scheme::byte, Scheme::c40, Scheme::text,
                                              Scheme::x12};

const char* nameOf(Scheme scheme) {
    constexpr std::array<const char*, 5> names = {"ASCII", "Base 256", "C40", "Text", "X12"};
    return names[static_cast<size_t>(scheme)];
}

// One scheme's own result for a message, run outside the manager.
struct SchemeResult {
    bool successful = false;
    int32_t symbolIndex = -1;
    ByteVector codewords;
};

template <class Compactor>
SchemeResult runWith(const ByteVector& message) {
    Compactor compactor;
    compactor.compact(message);
    SchemeResult result;
    result.successful = compactor.isSuccessful();
    if (result.successful) {
        result.symbolIndex = compactor.getSymbolIndex();
        compactor.getCodewords(result.codewords);
    }
    return result;
}

SchemeResult runScheme(Scheme scheme, const ByteVector& message) {
    using Runner = SchemeResult (*)(const ByteVector&);
    constexpr std::array<Runner, 5> runners = {
        runWith<dmx::DataMatrixAsciiCompactor>, runWith<dmx::DataMatrixByteCompactor>,
        runWith<dmx::DataMatrixC40Compactor>, runWith<dmx::DataMatrixTextCompactor>,
        runWith<dmx::DataMatrixX12Compactor>};
    return runners[static_cast<size_t>(scheme)](message);
}

struct ManagerResult {
    ByteVector codewords;
    int32_t symbolIndex = -1;
};

// The manager's result, or the errorCode it threw.
struct Outcome {
    std::optional<ManagerResult> result;
    int32_t errorCode = 0;
};

Outcome runManager(const ByteVector& message, bool gs1) {
    Outcome outcome;
    ManagerResult result;
    try {
        DataMatrixCompactorManager manager;
        if (gs1) {
            manager.compactGs1(message, result.codewords, result.symbolIndex);
        } else {
            manager.compactAuto(message, result.codewords, result.symbolIndex);
        }
        outcome.result = result;
    } catch (const DataMatrixEncoderException& e) {
        outcome.errorCode = e.getErrorCode();
    }
    return outcome;
}

TEST(CompactorManager, TieBreakChoosesTheWinnerOfEachCase) {
    struct Case {
        std::string label;
        ByteVector message;
        Scheme winner;
        int32_t symbolIndex;
        ByteVector codewords;  // empty where the case does not name them
    };
    const Case cases[] = {
        {"empty", {}, Scheme::ascii, 0, {129, 175, 70}},
        {"123456", bytes("123456"), Scheme::ascii, 0, {142, 164, 186}},
        {"ABCDEFG", bytes("ABCDEFG"), Scheme::ascii, 2, {}},
        {"AIMAIMAIM", bytes("AIMAIMAIM"), Scheme::c40, 2, {230, 91, 11, 91, 11, 91, 11, 254}},
        {"aimaimaim", bytes("aimaimaim"), Scheme::text, 2, {239, 91, 11, 91, 11, 91, 11, 254}},
        {"'1 ' x 700", repeated("1 ", 700), Scheme::text, 21, {}},
        {"'1 ' x 1000", repeated("1 ", 1000), Scheme::c40, 23, {}},
        {"1559 x A", repeated("A", 1559), Scheme::c40, 21, {}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = runManager(c.message, false);
        ASSERT_TRUE(outcome.result.has_value()) << c.label << " threw " << outcome.errorCode;
        EXPECT_EQ(outcome.result->symbolIndex, c.symbolIndex) << c.label;
        const SchemeResult winner = runScheme(c.winner, c.message);
        ASSERT_TRUE(winner.successful) << c.label << ": " << nameOf(c.winner);
        EXPECT_EQ(outcome.result->codewords, winner.codewords)
            << c.label << ": expected " << nameOf(c.winner);
        if (!c.codewords.empty()) {
            EXPECT_EQ(outcome.result->codewords, c.codewords) << c.label;
        }
    }
}

// The competitors of the tie-break cases stand where the cases say they do.
TEST(CompactorManager, TieBreakCasesHaveTheirCompetitorsWhereExpected) {
    struct Case {
        std::string label;
        ByteVector message;
        std::array<int32_t, 5> indices;  // per scheme in allSchemes order; -1 not successful
    };
    const Case cases[] = {
        {"empty", {}, {0, -1, -1, -1, -1}},
        {"123456", bytes("123456"), {0, 2, 1, 1, 1}},
        {"'1 ' x 700", repeated("1 ", 700), {23, 23, 21, 21, 21}},
        {"'1 ' x 1000", repeated("1 ", 1000), {-1, -1, 23, 23, 23}},
        {"1559 x A", repeated("A", 1559), {-1, -1, 21, -1, 21}},
    };
    for (const Case& c : cases) {
        for (size_t k = 0; k < allSchemes.size(); ++k) {
            const SchemeResult result = runScheme(allSchemes[k], c.message);
            EXPECT_EQ(result.successful ? result.symbolIndex : -1, c.indices[k])
                << c.label << ": " << nameOf(allSchemes[k]);
        }
    }
    const SchemeResult ascii = runScheme(Scheme::ascii, bytes("ABCDEFG"));
    const SchemeResult c40 = runScheme(Scheme::c40, bytes("ABCDEFG"));
    EXPECT_TRUE(ascii.successful && c40.successful);
    EXPECT_EQ(ascii.symbolIndex, 2);
    EXPECT_EQ(c40.symbolIndex, 2);
}

TEST(CompactorManager, Gs1ModeEncodesInAsciiWithFnc1) {
    struct Case {
        std::string input;
        ByteVector codewords;
        int32_t symbolIndex;
    };
    const Case cases[] = {
        {"", {129, 175, 70}, 0},
        {"(01)12345678901231", {232, 131, 142, 164, 186, 208, 220, 142, 161, 129, 251, 147}, 3},
        {"(10)ABC(21)12", {232, 140, 66, 67, 68, 232, 151, 142}, 2},
    };
    for (const Case& c : cases) {
        const Outcome outcome = runManager(bytes(c.input), true);
        ASSERT_TRUE(outcome.result.has_value()) << c.input << " threw " << outcome.errorCode;
        EXPECT_EQ(outcome.result->codewords, c.codewords) << c.input;
        EXPECT_EQ(outcome.result->symbolIndex, c.symbolIndex) << c.input;
    }

    // 4200 bytes whose rewritten digits, two to a codeword, fill most of the largest symbol.
    const ByteVector longString = repeated("(20)12", 700);
    const Outcome longOutcome = runManager(longString, true);
    ASSERT_TRUE(longOutcome.result.has_value()) << "threw " << longOutcome.errorCode;
    dmx::DataMatrixAsciiCompactor longAscii;
    longAscii.gs1Mode = true;
    longAscii.compact(repeated("2012", 700));
    ASSERT_TRUE(longAscii.isSuccessful());
    ByteVector longExpected;
    longAscii.getCodewords(longExpected);
    EXPECT_EQ(longOutcome.result->codewords, longExpected);
    EXPECT_EQ(longOutcome.result->symbolIndex, dmx::DataMatrixSymbolTable::largestSquare);

    // Capitals that C40 would carry in fewer codewords still go to ASCII in GS1 mode.
    const std::string capitals = "AIMAIMAIMAIMAIMAIMAIMAIMAIMAIM";
    const Outcome outcome = runManager(bytes("(91)" + capitals), true);
    ASSERT_TRUE(outcome.result.has_value());
    dmx::DataMatrixAsciiCompactor ascii;
    ascii.gs1Mode = true;
    ascii.compact(bytes("91" + capitals));
    ByteVector expected;
    ascii.getCodewords(expected);
    EXPECT_EQ(outcome.result->codewords, expected);
    EXPECT_EQ(outcome.result->symbolIndex, ascii.getSymbolIndex());
    EXPECT_LT(runScheme(Scheme::c40, bytes("91" + capitals)).symbolIndex, ascii.getSymbolIndex());
}

TEST(CompactorManager, ErrorsLeaveTheOutputsUntouched) {
    // 17 fields of 90 bytes: 17 x (FNC1 or separator, AI pair, 90 bytes) exceeds 1558 codewords.
    const ByteVector tooLongGs1 = repeated("(91)" + std::string(90, 'x'), 17);
    // The rejection is found after the part that no symbol holds: it is still the reason given.
    ByteVector farTooLongThenRejected = repeated("(91)" + std::string(90, 'x'), 40);
    const ByteVector badLength = bytes("(01)1");
    farTooLongThenRejected.insert(farTooLongThenRejected.end(), badLength.begin(), badLength.end());
    struct Case {
        std::string label;
        ByteVector message;
        bool gs1;
        int32_t errorCode;
    };
    const Case cases[] = {
        {"3200 bytes of 255", ByteVector(3200, 255), false, DataMatrixEncoderException::MESSAGE_TOO_BIG},
        {"3200 small letters", ByteVector(3200, 'a'), false, DataMatrixEncoderException::MESSAGE_TOO_BIG},
        {"GS1 without opening parenthesis", bytes("01)12345678901231"), true,
         DataMatrixEncoderException::BAD_DATA},
        {"GS1 rejected length", bytes("(01)1234567890123"), true, DataMatrixEncoderException::BAD_DATA},
        {"GS1 too long", tooLongGs1, true, DataMatrixEncoderException::MESSAGE_TOO_BIG},
        // Rewritten, 40 x 93 bytes: more than two bytes for each codeword of the largest symbol.
        {"GS1 far too long", repeated("(91)" + std::string(90, 'x'), 40), true,
         DataMatrixEncoderException::MESSAGE_TOO_BIG},
        {"GS1 far too long and then rejected", farTooLongThenRejected, true,
         DataMatrixEncoderException::BAD_DATA},
    };
    for (const Case& c : cases) {
        ByteVector codewords = {1, 2, 3};
        int32_t symbolIndex = 77;
        DataMatrixCompactorManager manager;
        try {
            if (c.gs1) {
                manager.compactGs1(c.message, codewords, symbolIndex);
            } else {
                manager.compactAuto(c.message, codewords, symbolIndex);
            }
            ADD_FAILURE() << c.label << ": no exception";
        } catch (const DataMatrixEncoderException& e) {
            EXPECT_EQ(e.getErrorCode(), c.errorCode) << c.label;
        }
        EXPECT_EQ(codewords, (ByteVector{1, 2, 3})) << c.label;
        EXPECT_EQ(symbolIndex, 77) << c.label;
    }
}

TEST(CompactorManager, ChoosesTheSmallestSymbolAmongTheSchemesForRandomMessages) {
    // Lengths around the limits of the schemes, then random ones up past the largest symbol.
    dmxtest::RandomMessages source(11);
    const std::vector<size_t> lengths = source.lengthsWithRandom(
        {0, 1, 2, 3, 4, 5, 10, 50, 249, 250, 777, 1555, 1556, 1558, 1559, 2336, 2337, 3116, 3117, 3200}, 10,
        3200);
    for (const auto& [message, label] : source.everyKind(lengths)) {
        std::optional<int32_t> smallest;
        std::optional<SchemeResult> ascii;
        std::vector<SchemeResult> results;
        for (const Scheme scheme : allSchemes) {
            SchemeResult result = runScheme(scheme, message);
            if (result.successful) {
                ASSERT_GE(result.symbolIndex, 0) << label << ": " << nameOf(scheme);
                ASSERT_LE(result.symbolIndex, dmx::DataMatrixSymbolTable::largestSquare);
                EXPECT_EQ(
                    result.codewords.size(),
                    static_cast<size_t>(
                        dmx::DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(result.symbolIndex)]))
                    << label << ": " << nameOf(scheme);
                smallest = smallest ? std::min(*smallest, result.symbolIndex) : result.symbolIndex;
                if (scheme == Scheme::ascii) {
                    ascii = result;
                }
            }
            results.push_back(std::move(result));
        }

        const Outcome outcome = runManager(message, false);
        if (!smallest) {
            EXPECT_FALSE(outcome.result.has_value()) << label;
            EXPECT_EQ(outcome.errorCode, DataMatrixEncoderException::MESSAGE_TOO_BIG) << label;
            continue;
        }
        ASSERT_TRUE(outcome.result.has_value()) << label << " threw " << outcome.errorCode;
        EXPECT_EQ(outcome.result->symbolIndex, *smallest) << label;
        // The stream is the one of a scheme that needs that symbol; ASCII whenever it does.
        bool fromSmallest = false;
        for (const SchemeResult& result : results) {
            fromSmallest = fromSmallest || (result.successful && result.symbolIndex == *smallest &&
                                            result.codewords == outcome.result->codewords);
        }
        EXPECT_TRUE(fromSmallest) << label;
        if (ascii && ascii->symbolIndex == *smallest) {
            EXPECT_EQ(outcome.result->codewords, ascii->codewords) << label;
        }
    }
}

// The manager measures the schemes without writing them; its choice must be exactly the one the
// tie-break makes over every compactor's own full stream: the first successful of Base 256, ASCII,
// C40, Text, X12 as the candidate, then Text, C40, ASCII (on an equal size too) and X12 each
// replacing it with an earlier symbol of the frame's order. Checked stream for stream, in the
// default frame and in frames with a prefix and other sizes.
TEST(CompactorManager, ChoiceIsTheTieBreakOverTheFullStreamsOfEveryScheme) {
    const ByteVector programming = {234};
    const ByteVector sequence = {233, 15, 1, 1};
    struct FrameCase {
        const char* label;
        std::optional<dmx::CompactionFrame> frame;  // none: the manager's default frame
    };
    const FrameCase frames[] = {
        {"default", std::nullopt},
        {"reader programming", dmx::CompactionFrame{programming, {}}},
        {"any shape", dmx::CompactionFrame{{}, dmx::SymbolSizeChoice::ofShape(dmx::SymbolShape::Any)}},
        {"dmre after structured append",
         dmx::CompactionFrame{sequence, dmx::SymbolSizeChoice::ofShape(dmx::SymbolShape::Dmre)}},
    };
    dmxtest::RandomMessages source(29);
    const std::vector<size_t> lengths =
        source.lengthsWithRandom({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20, 48, 49, 50}, 40, 1600);
    std::vector<dmxtest::LabelledMessage> messages = source.everyKind(lengths);
    // Digits and spaces, where C40, Text and X12 tie, at lengths where Base 256 and ASCII fail too.
    for (const size_t length : {size_t{30}, size_t{700}, size_t{1600}, size_t{2000}, size_t{2334}}) {
        for (int variant = 0; variant < 3; ++variant) {
            ByteVector message = source.make(dmxtest::RandomMessages::digits, length);
            for (uint8_t& byte : message) {
                byte = source.uniform(0, 2) == 0 ? uint8_t{' '} : byte;
            }
            messages.push_back({message, "digits and spaces, " + std::to_string(length)});
        }
    }
    for (const FrameCase& f : frames) {
        const dmx::CompactionFrame frame = f.frame.value_or(dmx::CompactionFrame{});
        const std::span<const int32_t> order = frame.sizes.candidates();
        for (const auto& [message, label] : messages) {
            dmx::DataMatrixAsciiCompactor ascii;
            dmx::DataMatrixByteCompactor byte;
            dmx::DataMatrixC40Compactor c40;
            dmx::DataMatrixTextCompactor text;
            dmx::DataMatrixX12Compactor x12;
            for (dmx::DataMatrixBaseCompactor* compactor :
                 std::initializer_list<dmx::DataMatrixBaseCompactor*>{&ascii, &byte, &c40, &text, &x12}) {
                compactor->useFrame(frame);
                compactor->compact(message);
            }
            const auto rank = [&order](const dmx::DataMatrixCompactor& compactor) {
                return std::find(order.begin(), order.end(), compactor.getSymbolIndex()) - order.begin();
            };
            const dmx::DataMatrixCompactor* expected = nullptr;
            for (const dmx::DataMatrixCompactor* starting :
                 std::initializer_list<const dmx::DataMatrixCompactor*>{&byte, &ascii, &c40, &text, &x12}) {
                if (expected == nullptr && starting->isSuccessful()) {
                    expected = starting;
                }
            }
            for (const dmx::DataMatrixCompactor* challenger :
                 std::initializer_list<const dmx::DataMatrixCompactor*>{&text, &c40, &ascii, &x12}) {
                if (expected != nullptr && challenger->isSuccessful() &&
                    (rank(*challenger) < rank(*expected) ||
                     (challenger == &ascii && rank(*challenger) == rank(*expected)))) {
                    expected = challenger;
                }
            }

            ByteVector codewords = {1, 2, 3};
            int32_t symbolIndex = 77;
            int32_t errorCode = 0;
            try {
                DataMatrixCompactorManager manager =
                    f.frame ? DataMatrixCompactorManager(*f.frame) : DataMatrixCompactorManager();
                manager.compactAuto(message, codewords, symbolIndex);
            } catch (const DataMatrixEncoderException& e) {
                errorCode = e.getErrorCode();
            }
            if (expected == nullptr) {
                EXPECT_EQ(errorCode, DataMatrixEncoderException::MESSAGE_TOO_BIG) << f.label << ", " << label;
                EXPECT_EQ(codewords, (ByteVector{1, 2, 3})) << f.label << ", " << label;
                EXPECT_EQ(symbolIndex, 77) << f.label << ", " << label;
                continue;
            }
            ASSERT_EQ(errorCode, 0) << f.label << ", " << label;
            ByteVector expectedCodewords;
            expected->getCodewords(expectedCodewords);
            EXPECT_EQ(symbolIndex, expected->getSymbolIndex()) << f.label << ", " << label;
            EXPECT_EQ(codewords, expectedCodewords) << f.label << ", " << label;
        }
    }
}

}  // namespace
