// pmphost's GS1 checks end to end. Under the dictionary (--gs1): a string in any of its forms is
// sent as the plug-in's dictionary path reads it, and one that fails is refused, naming the
// element, its AI and the rule; --digital-link sends the URI. Under --gs1-syntax legacy: each
// message gets exactly its warnings on standard error, each naming the AI, the byte and the
// element, while the symbol stays the plug-in's own image of the message; --gs1-strict refuses a
// message with any warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliTest.h"

namespace clitest {
namespace {

using dmxtest::ParamRecords;

struct Gs1Case {
    const char* name;
    std::string message;
    std::vector<std::string> warnings;  // after "pmphost: warning: ", in order
};

void PrintTo(const Gs1Case& value, std::ostream* out) {
    *out << value.name;
}

std::vector<Gs1Case> gs1Cases() {
    return {
        // Valid strings (check digits from the GS1 examples) give no warning.
        {"LabelWithGtinDateAndLot", "(01)09501101530003(17)251231(10)AB1", {}},
        {"SsccAndGln", "(00)106141411234567897(414)9501101530003", {}},
        {"WholeMonthLeapDayMeasureAndUrl",
         "(01)09501101530003(17)250200(11)240229(3103)000123(8200)https://example.com/p?x=1",
         {}},
        {"DocumentNumberWithSerial", "(253)9501101530003ABC-1", {}},
        // Check digits, dates and times.
        {"WrongCheckDigit",
         "(01)09501101530004",
         {"(01) at byte 4 (element 1): check digit 4 should be 3 (csum)"}},
        {"LetterInADigitField", "(01)0950110153000A", {"(01) at byte 4 (element 1): 'A' is not a digit"}},
        {"Month13",
         "(01)09501101530003(17)251301",
         {"(17) at byte 22 (element 2): month 13 does not exist (yymmd0)"}},
        {"Day32",
         "(01)09501101530003(17)251232(10)A",
         {"(17) at byte 22 (element 2): day 32 does not exist in month 12 (yymmd0)"}},
        {"February30",
         "(01)09501101530003(11)250230",
         {"(11) at byte 22 (element 2): day 30 does not exist in month 02 (yymmd0)"}},
        {"DayZeroOutsideAis11To17",
         "(01)09501101530003(8008)25010012",
         {"(8008) at byte 24 (element 2): component 1: day 00 does not exist in month 01 (yymmdd)"}},
        {"Hour24",
         "(01)09501101530003(7003)2501012460",
         {"(7003) at byte 30 (element 2): component 2: '24' is not an hour (00 to 23) (hhmi)"}},
        // Characters.
        {"TildeInLot", "(01)09501101530003(10)AB~1", {"(10) at byte 22 (element 2): '~' is not in CSET 82"}},
        {"AtSignInLot",
         "(01)09501101530003(10)A@B",
         {"(10) at byte 22 (element 2): '@' is not in CSET 82; the plug-in encodes it as FNC1, a field "
          "separator"}},
        // AIs.
        {"RepeatedGtin",
         "(01)09501101530003(10)A(01)09501101530003",
         {"(01) at byte 23 (element 3): repeats the AI of element 1"}},
        {"GtinWrittenWithALeadingZero",
         "(001)09501101530003",
         {"(001) at byte 0 (element 1): AI 01 written with 3 digits: readers see (00)109501101530003"}},
        {"SsccWrittenWithALeadingZero",
         "(000)106141411234567897",
         {"(000) at byte 0 (element 1): AI 00 written with 3 digits: readers see (00)0106141411234567897"}},
        {"NetWeightWithNineDecimalPlaces",
         "(01)09501101530003(3109)000123",
         {"(3109) at byte 18 (element 2): unknown AI; AIs 3100 to 3105: NET WEIGHT (kg)"}},
        {"AiInParenthesesTakenAsData",
         "(01)09501101530003(10)(21)X",
         {"(10) at byte 22 (element 2): '(21)' is taken as data, not as an AI"}},
        // Split by the built-in table's lengths (up to 29 for (22)), then judged by the dictionary's.
        {"LongCpvSplitAsThePluginSplitsIt",
         "(01)09501101530003(22)" + std::string(21, 'A') + "(10)X",
         {"(22) at byte 22 (element 2): (22) takes 1 to 20 characters, not 21"}},
        // A length the plug-in takes but GS1 does not.
        {"ShortShipmentNumber",
         "(402)12345",
         {"(402) at byte 5 (element 1): (402) takes 17 characters, not 5"}},
        // The dictionary's associations and pairings.
        {"LotWithoutItsKey",
         "(10)AB1",
         {"(10) at byte 0 (element 1): (10) requires (01), (02), (03), (8006) or (8026)"}},
        {"GtinWithContent",
         "(01)09501101530003(02)09501101530003(37)1(00)106141411234567897",
         {"(01) at byte 0 (element 1): (01) may not go with (37)",
          "(02) at byte 18 (element 2): (02) may not go with (01)"}},
        // Several faults, in the order of their bytes.
        {"TwoFaults",
         "(17)251301(01)09501101530004",
         {"(17) at byte 4 (element 1): month 13 does not exist (yymmd0)",
          "(01) at byte 14 (element 2): check digit 4 should be 3 (csum)"}},
    };
}

ParamRecords gs1Parameters() {
    return ParamRecords()
        .addDouble("Resolution", 300.0)
        .addDouble("Width", 0.0)
        .addDouble("Height", 0.0)
        .addInt("gs1", 1);
}

// Each form of an element string, and --digital-link, under the dictionary: no warning, and the
// symbol of what pmphost sends, the (AI) string to the plug-in's dictionary path or the URI as
// plain data.
TEST(Gs1Dictionary, EachFormIsSentAsThePluginsDictionaryPathReadsIt) {
    struct Case {
        std::vector<std::string> options;
        std::string message;
        bool gs1Sent;
        std::string sent;
    };
    const std::string label = "(01)09501101530003(10)AB1(17)251231";
    const Case cases[] = {
        {{"--gs1"}, label, true, label},
        {{"--gs1"}, "[01]09501101530003[10]AB1[17]251231", true, label},
        {{"--gs1"},
         "0109501101530003"
         "10AB1\x1d"
         "17251231",
         true,
         label},
        {{"--gs1"}, "https://id.gs1.org/01/09501101530003/10/AB1?17=251231", true, label},
        {{"--gs1"}, "https://example.com/p/01/09501101530003/10/A%28B", true, "(01)09501101530003(10)A\\(B"},
        {{"--gs1"},
         "(03)09501101530003(416)9501101530003(8012)V1.2",
         true,
         "(03)09501101530003(416)9501101530003(8012)V1.2"},
        {{"--digital-link"}, label, false, "https://id.gs1.org/01/09501101530003/10/AB1?17=251231"},
        {{"--gs1", "--digital-link=https://example.com/"},
         "[01]09501101530003[21]S%1",
         false,
         "https://example.com/01/09501101530003/21/S%251"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ScratchFolder folder;
        std::vector<std::string> arguments = {"encode", "-o", (folder / "out.pbm").string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(c.message);
        const ProcessResult run = runPmphost(arguments);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::string why;
        const std::optional<RasterImage> image = readPbm(folder / "out.pbm", why);
        ASSERT_TRUE(image.has_value()) << why;
        const ParamRecords parameters = c.gs1Sent ? gs1Parameters().addBytes("gs1Syntax", "dictionary")
                                                  : ParamRecords()
                                                        .addDouble("Resolution", 300.0)
                                                        .addDouble("Width", 0.0)
                                                        .addDouble("Height", 0.0);
        const RasterImage direct = encodeDirectly(parameters, c.sent);
        EXPECT_EQ(image->width, direct.width);
        EXPECT_TRUE(image->bits == direct.bits);
    }
}

class Gs1Check : public ::testing::TestWithParam<Gs1Case> {};

TEST_P(Gs1Check, WarnsExactlyAndEncodesTheMessageAsGiven) {
    const Gs1Case& check = GetParam();
    ScratchFolder folder;
    const ProcessResult run = runPmphost(
        {"encode", "--gs1", "--gs1-syntax", "legacy", "-o", (folder / "out.pbm").string(), check.message});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::string expected;
    for (const std::string& warning : check.warnings) {
        expected += "pmphost: warning: " + warning + "\n";
    }
    EXPECT_EQ(run.err, expected);
    std::string why;
    const std::optional<RasterImage> image = readPbm(folder / "out.pbm", why);
    ASSERT_TRUE(image.has_value()) << why;
    const RasterImage direct = encodeDirectly(gs1Parameters(), check.message);
    EXPECT_EQ(image->width, direct.width);
    EXPECT_TRUE(image->bits == direct.bits);
}

INSTANTIATE_TEST_SUITE_P(Cases, Gs1Check, ::testing::ValuesIn(gs1Cases()),
                         [](const ::testing::TestParamInfo<Gs1Case>& info) { return info.param.name; });

TEST(Gs1Strict, WritesAStringWithoutWarnings) {
    ScratchFolder folder;
    const std::string message = "(01)09501101530003(17)251231(10)AB1";
    const ProcessResult run = runPmphost({"encode", "--gs1", "--gs1-syntax", "legacy", "--gs1-strict", "-o",
                                          (folder / "out.pbm").string(), message});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::string why;
    const std::optional<RasterImage> image = readPbm(folder / "out.pbm", why);
    ASSERT_TRUE(image.has_value()) << why;
    EXPECT_TRUE(image->bits == encodeDirectly(gs1Parameters(), message).bits);
}

// Warnings of a batch come with their line numbers in line order, whatever the thread that checked
// the line; a string the plug-in refuses is listed with the checks' reason for it.
TEST(Gs1Batch, WarningsNameTheLineAndARefusalGetsItsReason) {
    ScratchFolder folder;
    const std::filesystem::path outDir = folder / "images";
    const std::string input =
        "(01)09501101530004\n"
        "(10)A\n"
        "(01)09501101530004(10)\n"
        "(17)251301\n";
    const ProcessResult run =
        runPmphost({"batch", folder.write("messages", input).string(), "--out-dir", outDir.string(), "--gs1",
                    "--gs1-syntax", "legacy", "-j", "3", "--format", "pbm"});
    EXPECT_EQ(run.exitStatus, 4) << run.err;
    EXPECT_NE(
        run.err.find(
            "pmphost: warning: line 1: (01) at byte 4 (element 1): check digit 4 should be 3 (csum)\n"
            "pmphost: warning: line 2: (10) at byte 0 (element 1): (10) requires (01), (02), (03), (8006) or "
            "(8026)\n"
            "pmphost: warning: line 3: (01) at byte 4 (element 1): check digit 4 should be 3 (csum)\n"
            "pmphost: warning: line 3: (10) at byte 22 (element 2): (10) takes 1 to 20 characters, not 0\n"
            "pmphost: warning: line 4: (17) at byte 0 (element 1): (17) requires (01), (02), (03), (255), "
            "(8006) "
            "or (8026)\n"
            "pmphost: warning: line 4: (17) at byte 4 (element 1): month 13 does not exist (yymmd0)\n"),
        std::string::npos)
        << run.err;
    // The fault of the element the plug-in refuses, not the first one, explains the refusal.
    EXPECT_NE(
        (run.out + run.err)
            .find("  line 3: not a valid GS1 element string: check the Application Identifiers and their "
                  "data [result 3, PMP_BAD_DATA]; refused: (10) at byte 22 (element 2): (10) takes 1 to 20 "
                  "characters, not 0\n"),
        std::string::npos)
        << run.out << run.err;
    for (const char* name : {"1.pbm", "2.pbm", "4.pbm"}) {
        EXPECT_TRUE(std::filesystem::exists(outDir / name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(outDir / "3.pbm"));
}

}  // namespace
}  // namespace clitest
