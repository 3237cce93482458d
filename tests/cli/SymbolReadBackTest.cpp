// pmphost's read-back for --explain: symbols rendered by the core's own pipeline are read back to
// their codewords, and data codeword streams of every scheme are described segment by segment.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "SymbolPipeline.h"
#include "base/HostError.h"
#include "compaction/DataMatrixByteCompactor.h"
#include "compaction/DataMatrixPadder.h"
#include "image/MonoBitmap.h"
#include "iso16022/DataMatrixSymbolTable.h"
#include "readback/DataCodewordReader.h"
#include "readback/SymbolReader.h"
#include "symbol/DataMatrixReedSolomon.h"

namespace clitest {
namespace {

using dmx::ByteVector;
using Table = dmx::DataMatrixSymbolTable;

pmphost::MonoBitmap bitmapOf(const dmx::PmpImage& image) {
    return {static_cast<size_t>(image.width), static_cast<size_t>(image.height), image.pixels.get()};
}

TEST(SymbolReadBack, EverySquareSizeGivesBackItsDataAndErrorCorrectionCodewords) {
    std::mt19937 random(13);
    for (int32_t index = 0; index < Table::squareCount; ++index) {
        ByteVector data(static_cast<size_t>(Table::dataCodewords[static_cast<size_t>(index)]));
        for (uint8_t& codeword : data) {
            codeword = static_cast<uint8_t>(random() % 256);
        }
        ByteVector all = data;
        dmx::DataMatrixReedSolomon().addErrorCorrection(all, index);
        const ByteVector errorCorrection(all.begin() + static_cast<std::ptrdiff_t>(data.size()), all.end());
        for (const int32_t moduleSize : {1, 3}) {
            const dmx::PmpImage image = dmxtest::renderCodewords(data, index, moduleSize);
            const pmphost::SymbolCodewords symbol = pmphost::readSymbol(bitmapOf(image));
            SCOPED_TRACE("symbol index " + std::to_string(index) + ", module " + std::to_string(moduleSize));
            EXPECT_EQ(symbol.rows, Table::rows[static_cast<size_t>(index)]);
            EXPECT_EQ(symbol.cols, Table::cols[static_cast<size_t>(index)]);
            EXPECT_EQ(symbol.data, data);
            EXPECT_EQ(symbol.errorCorrection, errorCorrection);
        }
    }
}

// A light image of 12 x 12 pixels with the dark pixels given as rows of '#'.
std::vector<uint8_t> drawn(const std::vector<std::string>& rows) {
    std::vector<uint8_t> bits(2 * rows.size(), 0xFF);
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] == '#') {
                bits[2 * y + x / 8] &= static_cast<uint8_t>(~(0x80u >> (x % 8)));
            }
        }
    }
    return bits;
}

TEST(SymbolReadBack, ImagesThatHoldNoSymbolAreNamedAsSuch) {
    const std::string light(12, '.');
    struct Case {
        std::vector<std::string> rows;
        std::string why;
    };
    const Case cases[] = {
        {std::vector<std::string>(12, light), "it has no dark pixel"},
        {{"#...........", "#...........", "############", light, light, light, light, light, light, light,
          light, light},
         "there is no quiet zone"},
        // Left and bottom edges of a 4 x 4 block at 2 pixels a module: timing patterns without a finder.
        {{light, ".#.#.#.#....", ".#.#.#.#....", ".##.##......", ".##.##......", ".#.#.#.#....", light, light,
          light, light, light, light},
         "not"},
    };
    for (const Case& fixture : cases) {
        const std::vector<uint8_t> bits = drawn(fixture.rows);
        try {
            pmphost::readSymbol(pmphost::MonoBitmap(12, 12, bits.data()));
            ADD_FAILURE() << "read a symbol from an image that has none: " << fixture.why;
        } catch (const pmphost::EncodeError& error) {
            EXPECT_NE(std::string(error.what()).find(fixture.why), std::string::npos) << error.what();
        }
    }
}

// Data codeword streams written with the standard's codeword values; the randomised ones through
// the core's own randomising.
ByteVector pair(int first, int second, int third) {
    const int packed = 1600 * first + 40 * second + third + 1;
    return {static_cast<uint8_t>(packed / 256), static_cast<uint8_t>(packed % 256)};
}

ByteVector join(std::initializer_list<ByteVector> parts) {
    ByteVector all;
    for (const ByteVector& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

ByteVector padded(ByteVector codewords, int32_t symbolIndex) {
    dmx::DataMatrixPadder().pad(codewords, symbolIndex);
    return codewords;
}

// Base 256 after a latch at position latchAt (from 1): the length field, then the bytes.
ByteVector base256(const std::string& bytes, int32_t latchAt, bool lengthToTheEnd = false) {
    ByteVector plain = {231};
    if (lengthToTheEnd) {
        plain.push_back(0);
    } else if (bytes.size() <= 249) {
        plain.push_back(static_cast<uint8_t>(bytes.size()));
    } else {
        plain.push_back(static_cast<uint8_t>(bytes.size() / 250 + 249));
        plain.push_back(static_cast<uint8_t>(bytes.size() % 250));
    }
    plain.insert(plain.end(), bytes.begin(), bytes.end());
    for (size_t at = 1; at < plain.size(); ++at) {
        plain[at] = static_cast<uint8_t>(
            dmx::DataMatrixByteCompactor::randomize255(plain[at], latchAt + static_cast<int32_t>(at)));
    }
    return plain;
}

std::string repeated(const std::string& text, size_t times) {
    std::string all;
    for (size_t at = 0; at < times; ++at) {
        all += text;
    }
    return all;
}

struct Segment {
    std::string codewords;  // positions from 1, "4" or "2-7"
    std::string scheme;
    std::string meaning;

    friend bool operator==(const Segment&, const Segment&) = default;
};

void PrintTo(const Segment& segment, std::ostream* out) {
    *out << segment.codewords << " " << segment.scheme << " " << segment.meaning;
}

struct StreamCase {
    const char* name;
    ByteVector codewords;
    std::vector<Segment> segments;
};

void PrintTo(const StreamCase& value, std::ostream* out) {
    *out << value.name;
}

std::vector<StreamCase> streamCases() {
    const std::string bytes250(250, '\x80');
    return {
        {"AsciiCharactersDigitPairsUpperShiftAndPads",
         padded({66, 130 + 12, 235, 0xE9 - 127}, 1),  // 12 x 12: 5 data codewords
         {{"1-4", "ASCII", "\"A12\\xE9\" (4 characters, 1 digit pair, 1 Upper Shift)"},
          {"5", "ASCII", "1 pad"}}},
        {"C40WithShiftsFnc1UpperShiftAndAFillingShift",
         join({{230},
               pair(14, 15, 3),  // A B space
               pair(1, 27, 1),   // FNC1, Upper Shift
               pair(30, 14, 0),  // (Upper Shift) A = 0xC1, then a Shift 1 that fills the pair
               {254, 66 + 1}}),
         {{"1", "ASCII", "latch to C40"},
          {"2-7", "C40", "\"AB <FNC1>\\xC1\" (4 characters, 1 Upper Shift, 2 shifts, 1 padding value)"},
          {"8", "C40", "unlatch to ASCII"},
          {"9", "ASCII", "\"B\" (1 character)"}}},
        {"TextShift3CapitalsAndTheImpliedReturnToAscii",
         join({{239}, pair(2, 1, 14), pair(2, 27, 3), {'!' + 1}}),  // the last codeword alone is ASCII
         {{"1", "ASCII", "latch to Text"},
          {"2-5", "Text", "\"Aa{ \" (4 characters, 2 shifts)"},
          {"6", "ASCII", "\"!\" (1 character)"}}},
        {"X12EndingTheSymbolWithoutUnlatch",
         join({{238}, pair(0, 1, 2), pair(3, 4, 39)}),
         {{"1", "ASCII", "latch to X12"}, {"2-5", "X12", "\"\\x0D*> 0Z\" (6 characters)"}}},
        {"TripletPairsOutsideThreeValues",
         // 0 0 would pack to -1 and 250 100 to 64099: neither is three values of 0 to 39.
         join({{238}, {0, 0}, pair(3, 4, 39), {250, 100}}),
         {{"1", "ASCII", "latch to X12"},
          {"2-7", "X12", "\"<invalid pair 0 0> 0Z<invalid pair 250 100>\" (3 characters)"}}},
        {"EdifactUnlatchInTheSecondCodewordOfAGroup",
         // 'A' (1), unlatch (31): 000001 011111 then zero bits; ASCII resumes with the third.
         {240, 0b00000101, 0b11110000, 'x' + 1},
         {{"1", "ASCII", "latch to EDIFACT"},
          {"2", "EDIFACT", "\"A\" (1 character)"},
          {"3", "EDIFACT", "unlatch to ASCII"},
          {"4", "ASCII", "\"x\" (1 character)"}}},
        {"EdifactFullGroupsThenTwoAsciiCodewordsWithoutUnlatch",
         // "AB1?" as 1, 2, 49, 63: 000001 000010 110001 111111.
         {240, 0b00000100, 0b00101100, 0b01111111, '.' + 1, '.' + 1},
         {{"1", "ASCII", "latch to EDIFACT"},
          {"2-4", "EDIFACT", "\"AB1?\" (4 characters)"},
          {"5-6", "ASCII", "\"..\" (2 characters)"}}},
        {"Base256WithOneLengthCodewordThenAscii",
         join({base256(std::string("\x00\xFF", 2), 1), {'z' + 1}}),
         {{"1", "ASCII", "latch to Base 256"},
          {"2", "Base 256", "length field: 2 bytes"},
          {"3-4", "Base 256", "\"\\x00\\xFF\" (2 characters)"},
          {"5", "ASCII", "\"z\" (1 character)"}}},
        {"Base256WithTwoLengthCodewords",
         base256(bytes250, 1),
         {{"1", "ASCII", "latch to Base 256"},
          {"2-3", "Base 256", "length field: 250 bytes"},
          {"4-253", "Base 256", "\"" + repeated("\\x80", 250) + "\" (250 characters)"}}},
        {"Base256ToTheEndOfTheSymbolAfterAnEci",
         join({{241, 26 + 1}, base256("ok", 3, true)}),
         {{"1-2", "ASCII", "ECI 000026 (UTF-8)"},
          {"3", "ASCII", "latch to Base 256"},
          {"4", "Base 256", "length field: to the end of the symbol"},
          {"5-6", "Base 256", "\"ok\" (2 characters)"}}},
        {"EciOfTwoAndThreeCodewords",
         // ECI 1000: 128 + 873 div 254, 873 mod 254 + 1; ECI 999999: 192 + 15, 62 + 1, 128 + 1.
         {241, 131, 112, 241, 207, 63, 129},
         {{"1-3", "ASCII", "ECI 001000"}, {"4-7", "ASCII", "ECI 999999"}}},
        {"StructuredAppendHeaderThenGs1",
         // Symbol 2 of 3: 1 x 16 + (17 - 3); file identifier 1000 = 3 x 254 + 238; the data after it
         // starts with FNC1.
         {233, 30, 4, 238, 232, 'p' + 1},
         {{"1-4", "ASCII", "Structured Append: symbol 2 of 3, file identifier 1000 (4, 238)"},
          {"5", "ASCII", "FNC1 in first position: GS1 data"},
          {"6", "ASCII", "\"p\" (1 character)"}}},
        {"ReaderProgrammingAndMacro",
         {234, 236, 'a' + 1},
         {{"1", "ASCII", "Reader Programming"},
          {"2", "ASCII",
           "Macro 05: the reader adds \"[)>\\x1E05\\x1D\" before the data and \"\\x1E\\x04\" after it"},
          {"3", "ASCII", "\"a\" (1 character)"}}},
        {"Macro06",
         {237, 'a' + 1, 129},
         {{"1", "ASCII",
           "Macro 06: the reader adds \"[)>\\x1E06\\x1D\" before the data and \"\\x1E\\x04\" after it"},
          {"2", "ASCII", "\"a\" (1 character)"},
          {"3", "ASCII", "1 pad"}}},
        {"Gs1FirstAndSeparatorFnc1",
         {232, 130 + 10, 'A' + 1, 232, 130 + 21},
         {{"1", "ASCII", "FNC1 in first position: GS1 data"},
          {"2-3", "ASCII", "\"10A\" (3 characters, 1 digit pair)"},
          {"4", "ASCII", "FNC1: GS1 field separator"},
          {"5", "ASCII", "\"21\" (2 characters, 1 digit pair)"}}},
        {"PadsThatAreNotRandomisedAsTheStandardSays",
         {'a' + 1, 129, 129, 129},
         {
             {"1", "ASCII", "\"a\" (1 character)"},
             {"2-4", "ASCII", "3 pads (2 codewords are not a pad)"},
         }},
        {"CodewordsWithoutMeaningInAscii",
         {0, 242},
         {{"1", "ASCII", "codeword 0: not valid here"}, {"2", "ASCII", "codeword 242: not valid here"}}},
    };
}

class DataCodewordSegments : public ::testing::TestWithParam<StreamCase> {};

TEST_P(DataCodewordSegments, AreReadAsTheStandardDefinesThem) {
    std::vector<Segment> segments;
    for (const pmphost::CodewordSegment& segment : pmphost::readDataCodewords(GetParam().codewords)) {
        const std::string first = std::to_string(segment.first + 1);
        segments.push_back(
            {segment.count == 1 ? first : first + "-" + std::to_string(segment.first + segment.count),
             pmphost::schemeName(segment.scheme), segment.meaning});
    }
    EXPECT_EQ(segments, GetParam().segments);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataCodewordSegments, ::testing::ValuesIn(streamCases()),
                         [](const ::testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

}  // namespace
}  // namespace clitest
