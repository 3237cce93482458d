// pmphost batch end to end: a mix of good and bad messages gives one image per good message, and
// the summary names exactly the bad ones with their reasons.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CliTest.h"

namespace clitest {
namespace {

struct BatchCase {
    const char* name;
    std::vector<std::string> options;
    std::string input;
    const char* extension;
    std::map<size_t, std::string> good;  // line -> the message its image must decode to
    std::map<size_t, std::string> bad;   // line -> a part of its reason
};

void PrintTo(const BatchCase& value, std::ostream* out) {
    *out << value.name;
}

const std::string tooBig(3200, '5');
const char* const tooBigReason =
    "message too long for the largest symbol (144 x 144) [result 9, PMP_MESSAGE_TOO_BIG]";

std::vector<BatchCase> batchCases() {
    return {
        {"LinesOnThreeThreads",
         {"-j", "3"},
         "first\n" + tooBig + "\nthird\r\n\n" + tooBig + "\nlast without newline",
         ".png",
         {{1, "first"}, {3, "third"}, {4, ""}, {6, "last without newline"}},
         {{2, tooBigReason}, {5, tooBigReason}}},
        {"NulSeparatedMessagesKeepTheirNewlines",
         {"-0", "--format", "svg", "-j", "2"},
         std::string("two\nlines\0", 10) + tooBig + std::string("\0ends with CR\r\0", 15),
         ".svg",
         {{1, "two\nlines"}, {3, "ends with CR\r"}},
         {{2, tooBigReason}}},
        {"Gs1LinesInPixelModules",
         {"--gs1", "--gs1-syntax", "legacy", "--module-px", "2", "--format", "pbm", "-j", "1"},
         "(01)09501101530003\n(01)123\n(17)251231(10)LOT7\n(99\n",
         ".pbm",
         {{1,
           "]d2"
           "0109501101530003"},
          {3,
           "]d2"
           "17251231"
           "10LOT7"}},
         {{2, "[result 3, PMP_BAD_DATA]"}, {4, "[result 3, PMP_BAD_DATA]"}}},
        {"OutputOptionsApplyToEveryImage",
         {"--format", "svg", "--fg", "#234", "--quiet-zone", "3", "--rotate", "180", "-j", "2"},
         "turned\n" + tooBig + "\nand coloured\n",
         ".svg",
         {{1, "turned"}, {3, "and coloured"}},
         {{2, tooBigReason}}},
        {"Gs1StrictFailsTheLinesWithWarnings",
         {"--gs1", "--gs1-syntax", "legacy", "--gs1-strict", "--format", "pbm", "-j", "2"},
         "(01)09501101530003\n(01)09501101530004\n(01)09501101530003(17)251231(10)LOT7\n(01)09501101530003("
         "10)A~\n",
         ".pbm",
         {{1,
           "]d2"
           "0109501101530003"},
          {3,
           "]d2"
           "0109501101530003"
           "17251231"
           "10LOT7"}},
         {{2,
           "does not pass the GS1 checks (--gs1-strict): (01) at byte 4 (element 1): check digit 4 should "
           "be 3 (csum)"},
          {4,
           "does not pass the GS1 checks (--gs1-strict): (10) at byte 22 (element 2): '~' is not in CSET "
           "82"}}},
        // Only the file's first bytes can be its byte order mark: on line 2 the same bytes are the
        // character U+FEFF, sent as UTF-8 like any other.
        {"ByteOrderMarkIsNotPartOfTheFirstLine",
         {"--utf8", "--format", "pbm", "-j", "2"},
         "\xEF\xBB\xBF"
         "first\n\xEF\xBB\xBF"
         "second\n\xE9\n",
         ".pbm",
         {{1, "first"},
          {2,
           "\xEF\xBB\xBF"
           "second"}},
         {{3, "at byte offset 0 (0xE9)"}}},
        // Under the dictionary, a line in any of the forms; a refused line gets the element, AI and rule.
        {"Gs1LinesInEachFormByTheDictionary",
         {"--gs1", "--format", "pbm", "-j", "2"},
         "[01]09501101530003[10]LOT7\n(02)09501101530003\n"
         "https://id.gs1.org/01/09501101530003?17=251231\n0109501101530003\x1d"
         "10A\n",
         ".pbm",
         {{1,
           "]d2"
           "0109501101530003"
           "10LOT7"},
          {3,
           "]d2"
           "0109501101530003"
           "17251231"},
          {4,
           "]d2"
           "0109501101530003"
           "10A"}},
         {{2, "not a valid GS1 element string: element 1: (02) requires (37)"}}},
        {"Utf8LinesMarkedAndTheOthersRefused",
         {"--utf8", "--shape", "any", "-j", "2"},
         "caf\xC3\xA9\ncaf\xE9\nplain\n\xC3\n\xF0\x9F\x98\x80\n\x80x\n",
         ".png",
         {{1, "caf\xC3\xA9"}, {3, "plain"}, {5, "\xF0\x9F\x98\x80"}},
         {{2, "not valid UTF-8 (--utf8): at byte offset 3 (0xE9)"},
          {4, "at byte offset 0 (0xC3)"},
          {6, "at byte offset 0 (0x80)"}}},
    };
}

class Batch : public ::testing::TestWithParam<BatchCase> {};

TEST_P(Batch, WritesTheGoodMessagesAndReportsExactlyTheBadOnes) {
    const BatchCase& batch = GetParam();
    ScratchFolder folder;
    const std::filesystem::path outDir = folder / "images";
    std::vector<std::string> arguments = {"batch", folder.write("messages", batch.input).string(),
                                          "--out-dir", outDir.string()};
    arguments.insert(arguments.end(), batch.options.begin(), batch.options.end());
    const ProcessResult run = runPmphost(arguments);
    EXPECT_EQ(run.exitStatus, batch.bad.empty() ? 0 : 4) << run.err;

    const size_t total = batch.good.size() + batch.bad.size();
    EXPECT_EQ(run.out, "") << "the summary belongs on standard error";
    // The GS1 warnings come first, then the summary.
    std::istringstream report(run.err);
    std::string header;
    while (std::getline(report, header) && header.rfind("pmphost: warning: line ", 0) == 0) {
    }
    EXPECT_EQ(header, "encoded " + std::to_string(batch.good.size()) + " of " + std::to_string(total) +
                          " messages into " + outDir.string() + "; " + std::to_string(batch.bad.size()) +
                          " failed:");
    std::map<size_t, std::string> reported;
    for (std::string line; std::getline(report, line);) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, std::regex("  line ([0-9]+): (.+)"))) << line;
        reported[std::stoul(match[1])] = match[2];
    }
    ASSERT_EQ(reported.size(), batch.bad.size()) << run.err;
    for (const auto& [line, reasonPart] : batch.bad) {
        ASSERT_EQ(reported.count(line), 1u) << "line " << line << " is not reported:\n" << run.err;
        EXPECT_NE(reported.at(line).find(reasonPart), std::string::npos) << reported.at(line);
    }

    const int width = static_cast<int>(std::to_string(total).size());
    auto imageName = [&](size_t line) {
        const std::string number = std::to_string(line);
        return std::string(static_cast<size_t>(width) - number.size(), '0') + number + batch.extension;
    };
    std::vector<std::string> expectedFiles;
    for (const auto& entry : batch.good) {
        expectedFiles.push_back(imageName(entry.first));
    }
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(outDir)) {
        written.push_back(entry.path().filename().string());
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, expectedFiles);
    for (const auto& [line, message] : batch.good) {
        const std::filesystem::path file = outDir / imageName(line);
        std::string why;
        const std::optional<RasterImage> image = readImage(file, why);
        ASSERT_TRUE(image.has_value()) << why;
        EXPECT_EQ(decodeImage(*image), message) << "line " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Batch, ::testing::ValuesIn(batchCases()),
                         [](const ::testing::TestParamInfo<BatchCase>& info) { return info.param.name; });

TEST(BatchFailure, OutputProblemsStopBeforeAnyImage) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;  // "@" stands for the scratch folder
        int status;
        std::string errorPart;
    };
    const Case cases[] = {
        {"no output folder", {"batch", "@/messages"}, 2, "give --out-dir DIR"},
        {"the output folder is a file",
         {"batch", "@/messages", "--out-dir", "@/messages"},
         1,
         "cannot create the folder"},
        {"an image would replace the input",
         {"batch", "@/1.png", "--out-dir", "@"},
         2,
         "would replace the input"},
        {"no such input", {"batch", "@/absent", "--out-dir", "@/images"}, 1, "cannot open"},
        {"jobs out of range",
         {"batch", "@/messages", "--out-dir", "@/images", "-j", "0"},
         2,
         "invalid jobs '0'"},
        {"the plug-in cannot be loaded",
         {"batch", "@/messages", "--out-dir", "@/images", "--plugin", "/nonexistent/plugin.so"},
         3,
         "cannot load the plug-in"},
        {"a module of no pixels",
         {"batch", "@/messages", "--out-dir", "@/images", "--module-px", "0"},
         2,
         "invalid module size in pixels '0'"},
        {"a module under one pixel at the resolution, refused by the plug-in for every message",
         {"batch", "@/messages", "--out-dir", "@/images", "--module", "0.001"},
         2,
         "the module width is less than one pixel at this resolution [result 19"},
        {"an option the plug-in refuses for every message",
         {"batch", "@/messages", "--out-dir", "@/images", "--gs1", "--eci", "26"},
         2,
         "the plug-in refuses --eci 26"},
    };
    for (const Case& failure : cases) {
        SCOPED_TRACE(failure.name);
        ScratchFolder folder;
        folder.write("messages", "one\ntwo\n");
        folder.write("1.png", "a message file with an image's name\n");
        std::vector<std::string> arguments;
        for (const std::string& argument : failure.arguments) {
            arguments.push_back(argument[0] == '@' ? folder.path().string() + argument.substr(1) : argument);
        }
        const ProcessResult run = runPmphost(arguments);
        EXPECT_EQ(run.exitStatus, failure.status) << run.err;
        // Said once, not once a line.
        const size_t said = run.err.find(failure.errorPart);
        EXPECT_NE(said, std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(failure.errorPart, said + 1), std::string::npos) << run.err;
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"1.png", "messages"}));
        EXPECT_EQ(readFileBytes(folder / "1.png"), "a message file with an image's name\n");
    }
}

TEST(BatchFailure, AnImageThatCannotBeWrittenIsReportedAndTheRestAreWritten) {
    ScratchFolder folder;
    const std::filesystem::path outDir = folder / "images";
    std::filesystem::create_directories(outDir / "2.png");  // a folder where line 2's image goes
    const ProcessResult run = runPmphost(
        {"batch", folder.write("messages", "one\ntwo\nthree\n").string(), "--out-dir", outDir.string()});
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(run.err, "encoded 2 of 3 messages into " + outDir.string() +
                           "; 1 failed:\n  line 2: cannot create " + (outDir / "2.png").string() +
                           ": Is a directory\n");
    for (const auto& [line, message] : {std::pair{1, "one"}, std::pair{3, "three"}}) {
        std::string why;
        const std::optional<RasterImage> image = readImage(outDir / (std::to_string(line) + ".png"), why);
        ASSERT_TRUE(image.has_value()) << why;
        EXPECT_EQ(decodeImage(*image), message);
    }
    EXPECT_TRUE(std::filesystem::is_empty(outDir / "2.png"));
}

TEST(BatchFailure, WithoutNewThreadsTheCallingThreadDoesTheWork) {
    ScratchFolder folder;
    const std::filesystem::path outDir = folder / "images";
    ProcessOptions process;
    process.environment = {{"LD_PRELOAD", std::string(NO_THREADS_LIBRARY)}};
    const ProcessResult run = runPmphost({"batch", folder.write("messages", "one\ntwo\nthree\n").string(),
                                          "--out-dir", outDir.string(), "-j", "4"},
                                         process);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "encoded 3 of 3 messages into " + outDir.string() + "\n");
    for (const auto& [line, message] : {std::pair{1, "one"}, std::pair{2, "two"}, std::pair{3, "three"}}) {
        std::string why;
        const std::optional<RasterImage> image = readImage(outDir / (std::to_string(line) + ".png"), why);
        ASSERT_TRUE(image.has_value()) << why;
        EXPECT_EQ(decodeImage(*image), message);
    }
}

TEST(BatchInput, StandardInputAndAnEmptyInput) {
    ScratchFolder folder;
    ProcessOptions process;
    process.standardInput = "from stdin\n";
    const ProcessResult fromStdin =
        runPmphost({"batch", "-", "--out-dir", (folder / "a").string(), "--format", "pbm"}, process);
    EXPECT_EQ(fromStdin.exitStatus, 0) << fromStdin.err;
    EXPECT_EQ(fromStdin.err, "encoded 1 of 1 messages into " + (folder / "a").string() + "\n");
    std::string why;
    const std::optional<RasterImage> image = readPbm(folder / "a" / "1.pbm", why);
    ASSERT_TRUE(image.has_value()) << why;
    EXPECT_EQ(decodeImage(*image), "from stdin");

    // A file of nothing but a byte order mark is as empty as one of no bytes.
    for (const char* nothing : {"", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(std::string(nothing).size());
        std::filesystem::remove_all(folder / "b");
        process.standardInput = nothing;
        const ProcessResult empty = runPmphost({"batch", "-", "--out-dir", (folder / "b").string()}, process);
        EXPECT_EQ(empty.exitStatus, 0) << empty.err;
        EXPECT_EQ(empty.err, "encoded 0 of 0 messages into " + (folder / "b").string() + "\n");
        EXPECT_TRUE(std::filesystem::is_empty(folder / "b"));
        const ProcessResult emptyFile = runPmphost(
            {"batch", folder.write("nothing", nothing).string(), "--out-dir", (folder / "b").string()});
        EXPECT_EQ(emptyFile.err, "encoded 0 of 0 messages into " + (folder / "b").string() + "\n");
    }
}

}  // namespace
}  // namespace clitest
