// Streams of the chosen-scheme and minimal encodations rendered into square symbols and read back
// by independent decoders: each scheme forced alone, every end of data, Macro 05/06, GS1, prefix
// codewords, and minimal on a corpus of realistic messages.
#ifdef DMX_HAVE_DECODERS

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "CodewordReadBack.h"
#include "MessageCorpus.h"
#include "RandomMessages.h"
#include "SearchPlan.h"
#include "SymbolPipeline.h"
#include "TestBytes.h"
#include "compaction/EncodationSearch.h"
#include "compaction/Gs1ElementString.h"
#include "compaction/SchemeEncoder.h"
#include "core/DataMatrixEncoderException.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace {

using dmx::ByteVector;
using dmx::Encodation;
using dmx::Scheme;
using dmx::SymbolSizeChoice;
using dmxtest::bytes;

struct Encoded {
    ByteVector codewords;
    int32_t symbolIndex = -1;
};

std::optional<Encoded> encode(Encodation encodation, const ByteVector& message, SymbolSizeChoice sizes = {},
                              bool gs1 = false, std::span<const uint8_t> prefix = {}) {
    Encoded out;
    try {
        dmx::encodeInScheme(encodation, {message, gs1, prefix, sizes}, out.codewords, out.symbolIndex);
    } catch (const dmx::DataMatrixEncoderException&) {
        return std::nullopt;
    }
    return out;
}

// What the decoders give for a message: in GS1 mode zxing writes each FNC1 after the first as GS.
ByteVector decodedForm(ByteVector message, bool gs1) {
    if (gs1) {
        std::replace(message.begin(), message.end(), dmx::gs1Separator, uint8_t{29});
    }
    return message;
}

// zxing, and libdmtx too where it can: the two are strict in different places at the end of
// data. libdmtx 0.7.7 reads FNC1 in C40 and Text (Shift 2, 27) as a quote and writes Structured
// Append codewords into the message, so GS1 and prefixed symbols are judged by zxing alone.
void expectDecodes(const Encoded& encoded, const ByteVector& expected, const std::string& label,
                   bool gs1 = false, bool byDmtxToo = true) {
    const auto decoded = dmxtest::readBackCodewords(encoded.codewords, encoded.symbolIndex);
    ASSERT_TRUE(decoded.has_value()) << label << ", symbol " << encoded.symbolIndex;
    EXPECT_EQ(decoded->bytes, decodedForm(expected, gs1)) << label << ", symbol " << encoded.symbolIndex;
    if (!gs1 && byDmtxToo && encoded.symbolIndex < dmx::DataMatrixSymbolTable::largestSquare) {
        const auto image = dmxtest::renderCodewords(encoded.codewords, encoded.symbolIndex, 3);
        const auto byDmtx = dmxtest::decodeWithDmtx(dmxtest::bitImageOf(image));
        ASSERT_TRUE(byDmtx.has_value()) << label << ", libdmtx, symbol " << encoded.symbolIndex;
        EXPECT_EQ(byDmtx->bytes, expected) << label << ", libdmtx, symbol " << encoded.symbolIndex;
    }
}

const char* nameOf(Encodation encodation) {
    static const char* const names[] = {"auto", "minimal", "ascii",   "c40",
                                        "text", "x12",     "edifact", "base256"};
    return names[static_cast<size_t>(encodation)];
}

uint8_t latchOf(Encodation encodation) {
    switch (encodation) {
        case Encodation::C40:
            return 230;
        case Encodation::Text:
            return 239;
        case Encodation::X12:
            return 238;
        case Encodation::Edifact:
            return 240;
        default:
            return 231;
    }
}

Scheme schemeOf(Encodation encodation) {
    switch (encodation) {
        case Encodation::C40:
            return Scheme::C40;
        case Encodation::Text:
            return Scheme::Text;
        case Encodation::X12:
            return Scheme::X12;
        case Encodation::Edifact:
            return Scheme::Edifact;
        default:
            return Scheme::Base256;
    }
}

TEST(SchemeEncoderRoundTrip, ForcedSchemeLatchesAndCarriesEveryByte) {
    struct Case {
        Encodation encodation;
        ByteVector message;
        bool resumes;  // bytes the scheme cannot carry in the middle: ASCII, then the scheme again
    };
    const Case cases[] = {
        {Encodation::C40, bytes("ABC DEF 123"), false},
        {Encodation::C40, ByteVector{'A', 'b', 'C', 0, 31, '!', '~', 127, 128, 0xE9, 255, '9'}, false},
        {Encodation::Text, bytes("hello world 42"), false},
        {Encodation::Text, bytes("Mixed Case, Punctuation; {braces} and `ticks`"), false},
        {Encodation::X12, bytes("ISA*00*123>ABC\r"), false},
        {Encodation::X12, bytes("ABC*def*GHI>jk\r99"), true},
        {Encodation::Edifact, bytes("UNH+1+ORDERS:D:96A:UN'"), false},
        {Encodation::Edifact, bytes("BGM+220+order no 42'DTM+4:20261223:102'"), true},
        {Encodation::Base256, ByteVector{0, 1, 2, 128, 255, 'A', '1', '2'}, false},
        {Encodation::Base256, bytes("plain text through base 256"), false},
    };
    for (const Case& c : cases) {
        const std::string label =
            std::string(nameOf(c.encodation)) + " " + ::testing::PrintToString(c.message);
        const auto encoded = encode(c.encodation, c.message);
        ASSERT_TRUE(encoded.has_value()) << label;
        EXPECT_EQ(encoded->codewords.front(), latchOf(c.encodation)) << label;
        expectDecodes(*encoded, c.message, label);

        const auto plan = dmxtest::searchPlan({c.message, {}, 0, {}, schemeOf(c.encodation)});
        ASSERT_TRUE(plan.has_value()) << label;
        const auto afterAscii = std::adjacent_find(
            plan->segments.begin(), plan->segments.end(), [&c](const dmx::Segment& a, const dmx::Segment& b) {
                return a.scheme == Scheme::Ascii && b.scheme == schemeOf(c.encodation);
            });
        EXPECT_EQ(afterAscii != plan->segments.end(), c.resumes) << label;
    }
}

// For a message of v bytes of one value each in the scheme, the codewords of its whole groups
// (latch included) and the values left in the last, unfinished group.
struct GroupState {
    int32_t wholeGroups;
    int pending;
};

GroupState groupsOf(Encodation encodation, int32_t values) {
    if (encodation == Encodation::Edifact) {
        return {1 + 3 * (values / 4), values % 4};
    }
    return {1 + 2 * (values / 3), values % 3};
}

// Whether ISO/IEC 16022 lets the data end with left codewords left after the whole groups and
// pending values in the last group (each value one byte, no digit pairs).
bool endFits(Encodation encodation, int32_t left, int pending) {
    switch (encodation) {
        case Encodation::Edifact:
            // Values and unlatch in the last group, or ASCII when at most two codewords are left.
            return pending == 0 || left >= 3 || pending <= left;
        case Encodation::X12:
            // No padding value: the pending bytes go in ASCII, implied with one codeword left.
            return pending == 0 || left >= pending + 1 || (pending == 1 && left == 1);
        default:
            // C40 and Text: a partial triplet completed with Shift 1, or one value as ASCII.
            return pending == 0 || left >= 2 || (pending == 1 && left == 1);
    }
}

TEST(SchemeEncoderRoundTrip, EveryEndOfDataAtRemainingCapacityZeroToThree) {
    struct Source {
        Encodation encodation;
        char byte;  // one value in the scheme
    };
    const Source sources[] = {
        {Encodation::C40, 'A'}, {Encodation::Text, 'a'}, {Encodation::X12, 'X'}, {Encodation::Edifact, 'E'}};
    for (const Source& source : sources) {
        const int groupSize = source.encodation == Encodation::Edifact ? 4 : 3;
        for (int32_t left = 0; left <= 3; ++left) {
            for (int pending = 0; pending < groupSize; ++pending) {
                // The smallest square and length (one whole group at least, so that the stream
                // latches) whose whole groups leave that many codewords.
                bool found = false;
                for (int32_t index = 0; index < 9 && !found; ++index) {
                    const int32_t capacity =
                        dmx::DataMatrixSymbolTable::dataCodewords[static_cast<size_t>(index)];
                    for (int32_t values = pending + groupSize; values < 3 * capacity && !found;
                         values += groupSize) {
                        const GroupState state = groupsOf(source.encodation, values);
                        if (capacity - state.wholeGroups != left) {
                            continue;
                        }
                        found = true;
                        const ByteVector message(static_cast<size_t>(values),
                                                 static_cast<uint8_t>(source.byte));
                        const std::string label = std::string(nameOf(source.encodation)) + ", " +
                                                  std::to_string(values) + " values, " +
                                                  std::to_string(left) + " codewords left, symbol " +
                                                  std::to_string(index);
                        const auto encoded =
                            encode(source.encodation, message, SymbolSizeChoice::fixed(index));
                        // Where the scheme cannot end there, ASCII takes over as far as needed:
                        // refused only what ASCII alone cannot hold either.
                        const bool inScheme = endFits(source.encodation, left, pending);
                        const bool inAscii =
                            encode(Encodation::Ascii, message, SymbolSizeChoice::fixed(index)).has_value();
                        ASSERT_EQ(encoded.has_value(), inScheme || inAscii) << label;
                        if (encoded) {
                            if (inScheme) {
                                EXPECT_EQ(encoded->codewords.front(), latchOf(source.encodation)) << label;
                            }
                            expectDecodes(*encoded, message, label);
                        }
                    }
                }
                EXPECT_TRUE(found) << nameOf(source.encodation) << " " << left << " left, " << pending
                                   << " pending";
            }
        }
    }
}

// A triplet that closes on a shift whose character would fall into the next triplet: the two
// values before it are closed by the padding value and the unlatch, the character goes in ASCII.
TEST(SchemeEncoderRoundTrip, ForcedTripletsEndInEveryPendingState) {
    struct Case {
        Encodation encodation;
        const char* message;
        int32_t rows;  // of the smallest square that holds it in ASCII as the scheme ends there
    };
    const Case cases[] = {
        {Encodation::C40, "W6x", 12},
        {Encodation::C40, "AAx", 12},
        {Encodation::C40, "AB.", 12},
        // 8 triplets, YZ closed by the padding value, unlatch, a: 21 codewords.
        {Encodation::C40, "ABCDEFGHIJKLMNOPQRSTUVWXYZa", 20},
        {Encodation::Text, "heZ", 12},
        {Encodation::Text, "aaA", 12},
        // Four values of an upper byte after one: the last two are closed by the padding value.
        {Encodation::C40, "A\xA1", 12},
        {Encodation::Text, "a\xC1", 12},
    };
    for (const Case& c : cases) {
        const ByteVector message = bytes(c.message);
        const std::string label = std::string(nameOf(c.encodation)) + " " + ::testing::PrintToString(message);
        const auto encoded = encode(c.encodation, message);
        ASSERT_TRUE(encoded.has_value()) << label;
        EXPECT_EQ(dmx::DataMatrixSymbolTable::rows[static_cast<size_t>(encoded->symbolIndex)], c.rows)
            << label;
        EXPECT_EQ(encoded->codewords.front(), latchOf(c.encodation)) << label;
        expectDecodes(*encoded, message, label);
        // The same ending with room to spare: the unlatch is written, then the pads.
        const auto roomy = encode(c.encodation, message, SymbolSizeChoice::fixed(encoded->symbolIndex + 2));
        ASSERT_TRUE(roomy.has_value()) << label;
        expectDecodes(*roomy, message, label + ", two sizes larger");
    }
}

// Bytes of several values in C40 and Text (shifts, Upper Shift) split across triplets at every
// length and symbol size; Base 256 at the edges of its length field.
TEST(SchemeEncoderRoundTrip, ShiftedValuesAndLengthFieldsEndEverywhere) {
    const ByteVector shifted = {'a', '!', 0xE9, 'B', 0x81, 'c', 0xC1, '@', 10, 0xFF, 'z', '~'};
    for (const Encodation encodation : {Encodation::C40, Encodation::Text, Encodation::Minimal}) {
        for (size_t length = 1; length <= shifted.size(); ++length) {
            const ByteVector message(shifted.begin(), shifted.begin() + static_cast<std::ptrdiff_t>(length));
            for (int32_t index = 0; index < 6; ++index) {
                const std::string label = std::string(nameOf(encodation)) + ", " + std::to_string(length) +
                                          " bytes, symbol " + std::to_string(index);
                if (const auto encoded = encode(encodation, message, SymbolSizeChoice::fixed(index))) {
                    expectDecodes(*encoded, message, label);
                }
            }
        }
    }
    // 249 and 250 bytes around the two-byte length field; 278 bytes fill 64 x 64 (280 codewords)
    // only with the field 0 that runs to the end of the symbol.
    for (const size_t length : {size_t{1}, size_t{249}, size_t{250}, size_t{277}, size_t{278}}) {
        ByteVector message(length);
        for (size_t i = 0; i < length; ++i) {
            message[i] = static_cast<uint8_t>(i * 7 + 1);
        }
        for (const Encodation encodation : {Encodation::Base256, Encodation::Minimal}) {
            const auto encoded = encode(encodation, message, SymbolSizeChoice::fixed(15));
            ASSERT_TRUE(encoded.has_value()) << nameOf(encodation) << ", " << length << " bytes";
            expectDecodes(*encoded, message, std::string(nameOf(encodation)) + ", " + std::to_string(length));
        }
    }
    // Zeros cost as much in ASCII as in Base 256, so a field may as well begin anywhere after the
    // first high byte; only the field that began there is long enough to drop its second length
    // byte, which minimal needs to fit 64 x 64 at all.
    ByteVector zerosAndHighBytes(278, 0);
    for (const size_t at : {size_t{0}, size_t{260}, size_t{265}, size_t{270}}) {
        zerosAndHighBytes[at] = 0xD8;
    }
    const auto minimal = encode(Encodation::Minimal, zerosAndHighBytes);
    ASSERT_TRUE(minimal.has_value());
    EXPECT_EQ(minimal->symbolIndex, 15);
    expectDecodes(*minimal, zerosAndHighBytes, "minimal, long field after a high byte");
}

TEST(SchemeEncoderRoundTrip, MacroHeaderAndTrailerBecomeOneCodeword) {
    const ByteVector macro05 = bytes(
        "[)>\x1E"
        "05\x1D"
        "ABC123456\x1E\x04");
    const ByteVector macro06 = bytes(
        "[)>\x1E"
        "06\x1D"
        "1JUN123456789A2B4C6D8E\x1E\x04");
    const ByteVector emptyMacro = bytes(
        "[)>\x1E"
        "05\x1D\x1E\x04");
    for (const auto& [message, codeword] :
         {std::pair{macro05, 236}, std::pair{macro06, 237}, std::pair{emptyMacro, 236}}) {
        const auto encoded = encode(Encodation::Minimal, message);
        ASSERT_TRUE(encoded.has_value());
        EXPECT_EQ(encoded->codewords.front(), codeword) << ::testing::PrintToString(message);
        expectDecodes(*encoded, message, "macro " + std::to_string(codeword));
    }
    // Only as the first codeword: not after prefix codewords, not in GS1, not without the trailer.
    const uint8_t structuredAppend[] = {233, 15, 1, 1};
    const ByteVector noTrailer(macro05.begin(), macro05.end() - 1);
    const auto afterPrefix = encode(Encodation::Minimal, macro05, {}, false, structuredAppend);
    const auto untrailed = encode(Encodation::Minimal, noTrailer);
    ASSERT_TRUE(afterPrefix && untrailed);
    EXPECT_EQ(afterPrefix->codewords[4], '[' + 1);
    EXPECT_NE(untrailed->codewords.front(), 236);
    expectDecodes(*untrailed, noTrailer, "no trailer");
}

TEST(SchemeEncoderRoundTrip, PrefixCodewordsComeFirstAndBase256CountsThem) {
    const uint8_t structuredAppend[] = {233, 15, 1, 1};  // symbol 1 of 2, file 1 1
    const ByteVector message = {0, 200, 'x', 13, 'A', 'B', 'C', 'D', 'E', 'F'};
    for (const Encodation encodation :
         {Encodation::Base256, Encodation::C40, Encodation::Edifact, Encodation::Minimal}) {
        const auto encoded = encode(encodation, message, {}, false, structuredAppend);
        ASSERT_TRUE(encoded.has_value());
        EXPECT_TRUE(
            std::equal(std::begin(structuredAppend), std::end(structuredAppend), encoded->codewords.begin()));
        expectDecodes(*encoded, message, std::string(nameOf(encodation)) + " after Structured Append", false,
                      false);
    }
}

TEST(SchemeEncoderRoundTrip, Gs1SeparatorsAreFnc1InEveryScheme) {
    const uint8_t fnc1First[] = {232};
    const char sep = static_cast<char>(dmx::gs1Separator);
    const ByteVector elementString =
        bytes(std::string("0109501101530003") + "10ABCDEF123456" + sep + "21XYZ987654QRS" + sep + "3712");
    for (const Encodation encodation :
         {Encodation::Minimal, Encodation::Ascii, Encodation::C40, Encodation::Text, Encodation::X12,
          Encodation::Edifact, Encodation::Base256}) {
        const auto encoded = encode(encodation, elementString, {}, true, fnc1First);
        ASSERT_TRUE(encoded.has_value()) << nameOf(encodation);
        const auto decoded = dmxtest::readBackCodewords(encoded->codewords, encoded->symbolIndex);
        ASSERT_TRUE(decoded.has_value()) << nameOf(encodation);
        EXPECT_EQ(decoded->symbologyIdentifier, "]d2") << nameOf(encodation);
        expectDecodes(*encoded, elementString, nameOf(encodation), true);
    }
}

TEST(SchemeEncoderRoundTrip, MinimalDecodesOnTheCorpus) {
    dmxtest::MessageCorpus corpus(2026);
    const uint8_t fnc1First[] = {232};
    for (const auto& [message, gs1, label] : corpus.everyKind(12)) {
        const std::span<const uint8_t> prefix =
            gs1 ? std::span<const uint8_t>(fnc1First) : std::span<const uint8_t>();
        const auto encoded = encode(Encodation::Minimal, message, {}, gs1, prefix);
        ASSERT_TRUE(encoded.has_value()) << label;
        expectDecodes(*encoded, message, label, gs1);
    }
}

// Long runs of bytes of one kind, which the search copies period by period instead of searching,
// ending at several offsets of that period, and the bytes after them, where it searches again.
TEST(SchemeEncoderRoundTrip, MinimalDecodesAfterLongRunsOfOneKind) {
    const std::string kinds[] = {
        "0123456789",  "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", " ", "!#$%&",
        "\xC1\xC4\xD0"};
    for (const std::string& kind : kinds) {
        for (const size_t length : {40, 61, 102, 263}) {
            ByteVector message;
            for (size_t i = 0; i < length; ++i) {
                message.push_back(static_cast<uint8_t>(kind[(i * 7) % kind.size()]));
            }
            for (const char byte : std::string("x9Z.")) {
                message.push_back(static_cast<uint8_t>(byte));
            }
            const std::string label = "run of " + std::to_string(length) + " of " + kind;
            const auto encoded = encode(Encodation::Minimal, message);
            ASSERT_TRUE(encoded.has_value()) << label;
            expectDecodes(*encoded, message, label);
        }
    }
}

// Long messages that begin with bytes of two kinds, in which the search remembers its steps:
// steps found again; triplets left far behind under long runs of bytes of three values; Base 256
// fields past 250 bytes, whose steps are found again (bytes from 128 up of two kinds); and after
// the first bytes, digit pairs and more kinds, with more row shapes than the cache holds.
TEST(SchemeEncoderRoundTrip, MinimalDecodesWhereTheSearchRemembersItsSteps) {
    struct Case {
        std::vector<std::string> kinds;  // the first two begin the message
        size_t length;
        int longestRun;
    };
    const Case cases[] = {
        {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", " "}, 1200, 9},
        {{"\xC1\xC4\xD0", " "}, 1400, 600},
        {{"\xC1\xC4\xD0", "\xE1\xE4\xF0"}, 800, 9},
        {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", " ", "0123456789", "abcdefghijklmnopqrstuvwxyz", ".,"}, 1300, 9},
    };
    dmxtest::RandomMessages random(19);
    for (const Case& c : cases) {
        ByteVector message;
        while (message.size() < c.length) {
            // Short runs of the first two kinds first, so that the search remembers its steps.
            const bool opening = message.size() < 64;
            const int kinds = opening ? 2 : static_cast<int>(c.kinds.size());
            const std::string& kind = c.kinds[static_cast<size_t>(random.uniform(0, kinds - 1))];
            for (int k = random.uniform(1, opening ? 9 : c.longestRun); k > 0 && message.size() < c.length;
                 --k) {
                message.push_back(static_cast<uint8_t>(
                    kind[static_cast<size_t>(random.uniform(0, static_cast<int>(kind.size()) - 1))]));
            }
        }
        const std::string label = std::to_string(c.length) + " bytes of " + std::to_string(c.kinds.size()) +
                                  " kinds, runs up to " + std::to_string(c.longestRun);
        const auto encoded = encode(Encodation::Minimal, message);
        ASSERT_TRUE(encoded.has_value()) << label;
        expectDecodes(*encoded, message, label);
        for (const Encodation forced : {Encodation::Ascii, Encodation::C40, Encodation::Text,
                                        Encodation::Edifact, Encodation::Base256}) {
            if (const auto alone = encode(forced, message)) {
                EXPECT_LE(encoded->codewords.size(), alone->codewords.size()) << label;
            }
        }
    }
}

}  // namespace

#endif
