// pmphost's symbol options end to end: each one gives the symbol it names, as the independent
// decoders read it; bad values are refused with their status and message; 'pmphost sizes' gives
// the capacities of the standards' tables; --explain shows the segments of the plug-in's symbol.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CliTest.h"
#include "Decoders.h"
#include "iso16022/DataMatrixSymbolTable.h"

namespace clitest {
namespace {

enum Status { usage = 2, encodeFailed = 4 };

// The symbol a pmphost encode wrote with 1-pixel modules and the default one-module quiet zone.
struct WrittenSymbol {
    int32_t rows = 0;
    int32_t cols = 0;
    std::optional<dmxtest::DecodedSymbol> zxing;
};

WrittenSymbol encodeWithOptions(const std::vector<std::string>& options, const std::string& message) {
    ScratchFolder folder;
    const std::filesystem::path output = folder / "symbol.pbm";
    std::vector<std::string> arguments = {"encode", "--module-px", "1", "-o", output.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"-i", folder.write("message.bin", message).string()});
    const ProcessResult run = runPmphost(arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    std::string why;
    const std::optional<RasterImage> image = readImage(output, why);
    if (!image) {
        ADD_FAILURE() << why;
        return {};
    }
    const dmxtest::BitImage bits{image->bits.data(), image->width, image->height, (image->width + 7) / 8};
    return {image->height - 2, image->width - 2, dmxtest::decodeWithZxing(bits)};
}

struct OptionCase {
    const char* name;
    std::vector<std::string> options;
    std::string message;
    int32_t rows;
    int32_t cols;
    std::string eciText;     // with an ECI: the text zxing-cpp reads by it, in UTF-8; empty: no ECI
    int sequenceIndex = -1;  // Structured Append as zxing reports it: index from 0
    int sequenceSize = -1;
    int fileIdentifier = -1;  // the ID of P/T/ID
    bool readerProgramming = false;
};

void PrintTo(const OptionCase& value, std::ostream* out) {
    *out << value.name;
}

const std::string hundredDigits(100, '4');
const std::string ninetyEightDigits(98, '4');

std::vector<OptionCase> optionCases() {
    // Sizes by the smallest area that holds the data: 100 digits are 50 ASCII codewords, which
    // 32 x 32 (62) holds among the squares, 16 x 48 (49) does not, 20 x 44 (56) does among DMRE.
    return {
        {"ShapeSquareIsTodaysChoice", {"--shape", "square"}, hundredDigits, 32, 32, ""},
        {"ShapeRectangle", {"--shape", "rectangle"}, "ABC", 8, 18, ""},
        {"ShapeAnyTakesTheSmallerRectangle", {"--shape", "any"}, ninetyEightDigits, 16, 48, ""},
        {"ShapeDmre", {"--shape", "dmre"}, hundredDigits, 20, 44, ""},
        {"SizeSquare", {"--size", "26x26"}, "fixed", 26, 26, ""},
        {"SizeDmreOverridesShape", {"--shape", "square", "--size", "8x144"}, "DMRE", 8, 144, ""},
        {"EncodationBase256", {"--encodation", "base256"}, "any bytes \x01\xFF", 18, 18, ""},
        {"EncodationEdifact", {"--encodation", "edifact"}, "UNB+UNOC:3+SENDER+RE", 18, 18, ""},
        {"EncodationMinimal", {"--encodation", "minimal"}, "ABCDEFGHIJKL", 16, 16, ""},
        {"Eci", {"--eci", "3"}, "caf\xE9", 14, 14, "caf\xC3\xA9"},
        {"Utf8MarksEci26", {"--utf8"}, "caf\xC3\xA9", 16, 16, "caf\xC3\xA9"},
        {"StructuredAppend", {"--structured-append", "2/3/1000"}, "part two", 16, 16, "", 1, 3, 1000},
        {"ReaderProgramming", {"--reader-programming"}, "SETUP", 14, 14, "", -1, -1, -1, true},
    };
}

class SymbolOption : public ::testing::TestWithParam<OptionCase> {};

TEST_P(SymbolOption, GivesTheSymbolItNames) {
    const OptionCase& option = GetParam();
    const WrittenSymbol symbol = encodeWithOptions(option.options, option.message);
    EXPECT_EQ(symbol.rows, option.rows);
    EXPECT_EQ(symbol.cols, option.cols);
    ASSERT_TRUE(symbol.zxing.has_value()) << "zxing-cpp reads no symbol";
    EXPECT_EQ(std::string(symbol.zxing->bytes.begin(), symbol.zxing->bytes.end()), option.message);
    EXPECT_EQ(symbol.zxing->hasEci, !option.eciText.empty());
    if (!option.eciText.empty()) {
        EXPECT_EQ(symbol.zxing->text, option.eciText);
    }
    EXPECT_EQ(symbol.zxing->sequenceIndex, option.sequenceIndex);
    EXPECT_EQ(symbol.zxing->sequenceSize, option.sequenceSize);
    if (option.fileIdentifier > 0) {
        // Two codewords of 1 to 254, which zxing-cpp reports as one 16-bit number.
        const int high = (option.fileIdentifier - 1) / 254 + 1;
        const int low = (option.fileIdentifier - 1) % 254 + 1;
        EXPECT_EQ(symbol.zxing->sequenceId, std::to_string(high * 256 + low));
    }
    EXPECT_EQ(symbol.zxing->readerProgramming, option.readerProgramming);
}

INSTANTIATE_TEST_SUITE_P(Cases, SymbolOption, ::testing::ValuesIn(optionCases()),
                         [](const ::testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

TEST(SymbolOption, EachMapsToItsGenerationParameter) {
    // The plug-in's own image for the records the options stand for (the README's mapping table).
    ScratchFolder folder;
    const std::filesystem::path output = folder / "mapped.pbm";
    const ProcessResult run = runPmphost({"encode", "-o", output.string(), "--shape", "any", "--encodation",
                                          "c40", "--eci", "26", "--structured-append", "1/2/77", "MAPPED"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::string why;
    const std::optional<RasterImage> image = readImage(output, why);
    ASSERT_TRUE(image.has_value()) << why;
    const RasterImage direct = encodeDirectly(dmxtest::ParamRecords()
                                                  .addDouble("Resolution", 300.0)
                                                  .addDouble("Width", 0.0)
                                                  .addDouble("Height", 0.0)
                                                  .addBytes("symbolShape", "any")
                                                  .addBytes("encodation", "c40")
                                                  .addInt("eci", 26)
                                                  .addBytes("structuredAppend", "1/2/77"),
                                              "MAPPED");
    EXPECT_EQ(image->width, direct.width);
    EXPECT_TRUE(image->bits == direct.bits);
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> arguments;  // after "encode -o FILE"
    Status status;
    std::string message;  // a part of standard error
};

void PrintTo(const RefusalCase& value, std::ostream* out) {
    *out << value.name;
}

std::vector<RefusalCase> refusalCases() {
    return {
        {"UnknownShape",
         {"--shape", "round", "x"},
         usage,
         "invalid --shape 'round': use square, rectangle, any or dmre"},
        {"SizeNotRowsByColumns", {"--size", "26", "x"}, usage, "invalid --size '26': expected ROWSxCOLUMNS"},
        {"SizeOfNoSymbol", {"--size", "27x27", "x"}, usage, "invalid --size '27x27': not a Data Matrix size"},
        {"SizeColumnsFirst", {"--size", "48x16", "x"}, usage, "not a Data Matrix size"},
        {"UnknownEncodation",
         {"--encodation", "fancy", "x"},
         usage,
         "use auto, minimal, ascii, c40, text, x12, edifact or base256"},
        {"EciAboveRange", {"--eci", "1000000", "x"}, usage, "expected a whole number from 0 to 999999"},
        {"EciNegative", {"--eci", "-1", "x"}, usage, "invalid ECI designator '-1'"},
        {"Utf8WithAnotherEci", {"--utf8", "--eci", "3", "x"}, usage, "--eci 3 contradicts it"},
        {"SequenceOfOne", {"--structured-append", "1/1/5", "x"}, usage, "invalid number of symbols '1'"},
        {"SequenceOfSeventeen", {"--structured-append", "1/17/5", "x"}, usage, "from 2 to 16"},
        {"PositionPastTheTotal", {"--structured-append", "3/2/5", "x"}, usage, "invalid symbol position '3'"},
        {"FileIdentifierZero", {"--structured-append", "1/2/0", "x"}, usage, "from 1 to 64516"},
        {"FileIdentifierAboveRange", {"--structured-append", "1/2/64517", "x"}, usage, "from 1 to 64516"},
        {"SequenceWithoutIdentifier",
         {"--structured-append", "1/2", "x"},
         usage,
         "expected POSITION/TOTAL/ID"},
        {"ReaderProgrammingWithGs1",
         {"--reader-programming", "--gs1", "(01)09501101530003"},
         usage,
         "--reader-programming cannot be combined with --gs1"},
        {"ReaderProgrammingInASequence",
         {"--reader-programming", "--structured-append", "1/2/3", "x"},
         usage,
         "cannot be combined with --structured-append"},
        {"RawParamsWithASymbolOption",
         {"--raw-params", "--size", "10x10", "x"},
         usage,
         "--size 10x10 would be ignored"},
        {"NotUtf8",
         {"--utf8", "caf\xE9!"},
         encodeFailed,
         "pmphost: cannot encode: the message is not valid UTF-8 (--utf8): at byte offset 3 (0xE9)\n"},
        {"Utf8Surrogate", {"--utf8", "\xED\xA0\x80"}, encodeFailed, "at byte offset 0 (0xED)"},
        {"Utf8Overlong", {"--utf8", "ok\xC0\xAF"}, encodeFailed, "at byte offset 2 (0xC0)"},
        {"Utf8Truncated", {"--utf8", "\xF0\x9F\x98"}, encodeFailed, "at byte offset 0 (0xF0)"},
        {"TooLongForTheFixedSize",
         {"--size", "10x10", "four"},
         encodeFailed,
         "cannot encode: message too long for the symbol size of --size 10x10 [result 9, "
         "PMP_MESSAGE_TOO_BIG]\n"},
        {"TooLongForAnyRectangle",
         {"--shape", "rectangle", std::string(100, 'x')},
         encodeFailed,
         "cannot encode: message too long for the largest rectangle (16 x 48) [result 9, "
         "PMP_MESSAGE_TOO_BIG]\n"},
        {"TooLongInTheForcedScheme",
         {"--encodation", "x12", std::string(1600, 'x')},
         encodeFailed,
         "message too long for any symbol in --encodation x12 [result 9"},
        // A plug-in that refuses some parameters: the option it refuses is named.
        {"RefusedOptionIsNamed",
         {"--plugin", FAKE_BAD_IMAGE_PLUGIN, "--eci", "3", "--encodation", "c40", "refuse:encodation"},
         encodeFailed,
         "pmphost: cannot encode: the plug-in refuses --encodation c40 [result 7, PMP_BAD_ARGUMENT]\n"},
        {"RefusedCombinationIsNamed",
         {"--plugin", FAKE_BAD_IMAGE_PLUGIN, "--shape", "dmre", "--eci", "3", "--encodation", "c40",
          "refuse:eci,encodation"},
         encodeFailed,
         "the plug-in refuses --shape dmre together with --encodation c40 together with --eci 3 [result 7"},
        {"ExplainOfAnImageWithoutASymbol",
         {"--plugin", FAKE_BAD_IMAGE_PLUGIN, "--explain", "blank"},
         encodeFailed,
         "pmphost: cannot read the symbol back from the image: it has no dark pixel\n"},
        {"RefusalOfTheOtherParametersIsNotBlamedOnAnOption",
         {"--plugin", FAKE_BAD_IMAGE_PLUGIN, "--param", "Note:int=1", "--encodation", "c40", "refuse:Note"},
         encodeFailed,
         "a generation parameter is missing or has the wrong kind, or the request is malformed [result 7"},
    };
}

class SymbolOptionRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SymbolOptionRefusal, HasItsStatusAndMessageAndWritesNothing) {
    const RefusalCase& refusal = GetParam();
    ScratchFolder folder;
    std::vector<std::string> arguments = {"encode", "-o", (folder / "out.png").string()};
    arguments.insert(arguments.end(), refusal.arguments.begin(), refusal.arguments.end());
    const ProcessResult run = runPmphost(arguments);
    EXPECT_EQ(run.exitStatus, refusal.status) << run.err;
    EXPECT_NE(run.err.find(refusal.message), std::string::npos) << run.err;
    EXPECT_TRUE(folder.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SymbolOptionRefusal, ::testing::ValuesIn(refusalCases()),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

struct SizeRow {
    int64_t codewords, digits, capitals, bytes;
    std::string shape;
};

TEST(Sizes, ListsEverySizeWithTheCapacitiesOfTheStandardsTables) {
    const ProcessResult run = runPmphost({"sizes"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::map<std::string, SizeRow> listed;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line.substr(0, 4), "size");
    const std::regex row(R"((\d+x\d+) +(square|rectangle|DMRE) +(\d+) +(\d+) +(\d+) +(\d+))");
    while (std::getline(lines, line)) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, row)) << line;
        listed[match[1]] = {std::stoll(match[3]), std::stoll(match[4]), std::stoll(match[5]),
                            std::stoll(match[6]), match[2]};
    }
    using Table = dmx::DataMatrixSymbolTable;
    std::set<std::string> expectedSizes;
    for (size_t index = 0; index < Table::rows.size(); ++index) {
        expectedSizes.insert(std::to_string(Table::rows[index]) + "x" + std::to_string(Table::cols[index]));
    }
    std::set<std::string> listedSizes;
    for (const auto& [size, capacity] : listed) {
        listedSizes.insert(size);
    }
    EXPECT_EQ(listedSizes, expectedSizes);
    // Rows of the capacity tables of ISO/IEC 16022 and ISO/IEC 21471.
    const std::map<std::string, SizeRow> known = {
        {"10x10", {3, 6, 3, 1, "square"}},
        {"26x26", {44, 88, 64, 42, "square"}},
        {"144x144", {1558, 3116, 2335, 1556, "square"}},
        {"8x18", {5, 10, 6, 3, "rectangle"}},
        {"16x48", {49, 98, 72, 47, "rectangle"}},
        {"8x48", {18, 36, 25, 16, "DMRE"}},
        {"26x64", {118, 236, 175, 116, "DMRE"}},
    };
    for (const auto& [size, expected] : known) {
        SCOPED_TRACE(size);
        ASSERT_EQ(listed.count(size), 1u);
        const SizeRow& got = listed[size];
        EXPECT_EQ(got.shape, expected.shape);
        EXPECT_EQ(got.codewords, expected.codewords);
        EXPECT_EQ(got.digits, expected.digits);
        EXPECT_EQ(got.capitals, expected.capitals);
        EXPECT_EQ(got.bytes, expected.bytes);
    }
}

// --explain: the size line and the segments, read back from the symbol the plug-in made.
struct ExplainCase {
    const char* name;
    std::vector<std::string> options;
    std::string message;
    std::string size;                   // "R x C"
    std::vector<std::string> segments;  // "POSITIONS SCHEME MEANING", spaces squeezed
};

void PrintTo(const ExplainCase& value, std::ostream* out) {
    *out << value.name;
}

std::vector<ExplainCase> explainCases() {
    return {
        {"AsciiDigitPairs",
         {},
         "0123456789",
         "12 x 12",
         {"1-5 ASCII \"0123456789\" (10 characters, 5 digit pairs)"}},
        {"InAWideImageOfLargeModules",
         {"--module-px", "7", "--width", "1.5", "--height", "0.5"},
         "0123456789",
         "12 x 12",
         {"1-5 ASCII \"0123456789\" (10 characters, 5 digit pairs)"}},
        {"C40ThenAsciiAndPads",
         {},
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
         "20 x 20",
         {"1 ASCII latch to C40", "2-17 C40 \"ABCDEFGHIJKLMNOPQRSTUVWX\" (24 characters)",
          "18 C40 unlatch to ASCII", "19-20 ASCII \"YZ\" (2 characters)", "21-22 ASCII 2 pads"}},
        {"TextEndingOneCodewordBeforeTheEnd",
         {},
         "hello world text",
         "16 x 16",
         {"1 ASCII latch to Text", "2-11 Text \"hello world tex\" (15 characters)",
          "12 ASCII \"t\" (1 character)"}},
        {"X12",
         {},
         "ABC*DEF>GHI JKL*",
         "16 x 16",
         {"1 ASCII latch to X12", "2-11 X12 \"ABC*DEF>GHI JKL\" (15 characters)",
          "12 ASCII \"*\" (1 character)"}},
        {"Base256",
         {},
         std::string("\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89", 10),
         "16 x 16",
         {"1 ASCII latch to Base 256", "2 Base 256 length field: 10 bytes",
          "3-12 Base 256 \"\\x80\\x81\\x82\\x83\\x84\\x85\\x86\\x87\\x88\\x89\" (10 characters)"}},
        {"Gs1",
         {"--gs1", "--gs1-syntax", "legacy"},
         "(10)AB1(21)7",
         "14 x 14",
         {"1 ASCII FNC1 in first position: GS1 data", "2-5 ASCII \"10AB1\" (5 characters, 1 digit pair)",
          "6 ASCII FNC1: GS1 field separator", "7-8 ASCII \"217\" (3 characters, 1 digit pair)"}},
        // The schemes and headers that only the symbol options reach.
        {"Edifact",
         {"--encodation", "edifact"},
         "EDIFACT",
         "14 x 14",
         {"1 ASCII latch to EDIFACT", "2-7 EDIFACT \"EDIFACT\" (7 characters)", "7 EDIFACT unlatch to ASCII",
          "8 ASCII 1 pad"}},
        {"EciAndReaderProgramming",
         {"--reader-programming", "--eci", "26"},
         "abc",
         "14 x 14",
         {"1 ASCII Reader Programming", "2-3 ASCII ECI 000026 (UTF-8)", "4-6 ASCII \"abc\" (3 characters)",
          "7-8 ASCII 2 pads"}},
        {"StructuredAppend",
         {"--structured-append", "3/4/300"},
         "a",
         "12 x 12",
         {"1-4 ASCII Structured Append: symbol 3 of 4, file identifier 300 (2, 46)",
          "5 ASCII \"a\" (1 character)"}},
        {"Macro05",
         {"--encodation", "minimal"},
         "[)>\x1E"
         "05\x1D"
         "1234\x1E\x04",
         "10 x 10",
         {"1 ASCII Macro 05: the reader adds \"[)>\\x1E05\\x1D\" before the data and \"\\x1E\\x04\" after it",
          "2-3 ASCII \"1234\" (4 characters, 2 digit pairs)"}},
        {"Rectangle",
         {"--shape", "rectangle"},
         "RECT",
         "8 x 18",
         {"1-4 ASCII \"RECT\" (4 characters)", "5 ASCII 1 pad"}},
    };
}

std::string squeezed(const std::string& line) {
    std::string out;
    for (const char c : line) {
        if (c != ' ' || (!out.empty() && out.back() != ' ')) {
            out += c;
        }
    }
    return out;
}

class Explain : public ::testing::TestWithParam<ExplainCase> {};

TEST_P(Explain, ShowsTheSizeAndTheSegmentsOfThePluginsSymbol) {
    const ExplainCase& explain = GetParam();
    std::vector<std::string> arguments = {"encode", "--explain"};
    arguments.insert(arguments.end(), explain.options.begin(), explain.options.end());
    arguments.push_back(explain.message);
    const ProcessResult run = runPmphost(arguments);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("symbol " + explain.size + ":", 0), 0u) << line;
    std::getline(lines, line);
    std::vector<std::string> segments;
    while (std::getline(lines, line) && line.rfind("  ", 0) == 0) {
        segments.push_back(squeezed(line.substr(2)));
    }
    EXPECT_EQ(segments, explain.segments) << run.out;
    EXPECT_EQ(line, "data codewords:");
}

INSTANTIATE_TEST_SUITE_P(Cases, Explain, ::testing::ValuesIn(explainCases()),
                         [](const ::testing::TestParamInfo<ExplainCase>& info) { return info.param.name; });

TEST(Explain, GoesToStandardErrorWhenTheImageGoesToStandardOutput) {
    const ProcessResult run = runPmphost({"encode", "--explain", "-o", "-", "--format", "pbm", "123456"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out.rfind("P4", 0), 0u);
    EXPECT_NE(
        run.err.find("symbol 10 x 10: 3 data codewords (the message 3, padding 0) and 5 error correction "
                     "codewords\n"),
        std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("data codewords:\n      1: 142 164 186\n"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace clitest
