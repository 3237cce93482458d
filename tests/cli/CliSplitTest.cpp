// pmphost's --split end to end: the parts read back on zxing-cpp with their position, count and
// file identifier, all of one size, and joined they give the message; they cut no UTF-8 sequence
// nor GS1 element, and a GS1 message is judged as a whole; a message of more than 16 parts writes
// nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CliTest.h"
#include "Decoders.h"
#include "gs1/ElementString.h"

namespace clitest {
namespace {

// The parts a split wrote into folder, by number, as zxing-cpp reads them.
struct ReadPart {
    int32_t width = 0;
    dmxtest::DecodedSymbol symbol;
};

std::map<int, ReadPart> readParts(const ScratchFolder& folder, const std::string& prefix) {
    std::map<int, ReadPart> parts;
    for (const std::string& name : folder.entries()) {
        if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + 5) {
            continue;
        }
        const int number = std::stoi(name.substr(prefix.size()));
        std::string why;
        const std::optional<RasterImage> image = readImage(folder / name, why);
        if (!image) {
            ADD_FAILURE() << why;
            continue;
        }
        const dmxtest::BitImage bits{image->bits.data(), image->width, image->height, (image->width + 7) / 8};
        const auto decoded = dmxtest::decodeWithZxing(bits);
        if (!decoded) {
            ADD_FAILURE() << "zxing-cpp reads no symbol in " << name;
            continue;
        }
        parts[number] = {image->width, *decoded};
    }
    return parts;
}

std::string words(size_t count, const std::string& word) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += word + std::to_string(i) + " ";
    }
    return text;
}

struct SplitCase {
    const char* name;
    std::vector<std::string> options;
    std::string message;
    bool utf8 = false;
    bool gs1 = false;
};

void PrintTo(const SplitCase& value, std::ostream* out) {
    *out << value.name;
}

std::vector<SplitCase> splitCases() {
    std::string accented;
    while (accented.size() < 300) {
        accented +=
            "Gr\xC3\xBC\xC3\x9F"
            "e aus K\xC3\xB6ln \xE2\x82\xAC ";
    }
    // Each AI once (a repeated AI with other data is refused), none that needs another's company.
    std::string elements = "(01)09501101530003(400)ORDER4711";
    for (int ai = 90; ai <= 99; ++ai) {
        const std::string number = std::to_string(ai);
        elements.append("(").append(number).append(")COMPANY").append(number).append("INTERNAL");
    }
    return {
        {"Words", {"--max-size", "32x32"}, words(150, "word")},
        {"WordsInRectangles", {"--shape", "rectangle"}, words(60, "part")},
        {"FixedSizeAndFileId", {"--size", "24x24", "--file-id", "4711"}, words(40, "w")},
        {"Utf8NotCut", {"--utf8", "--max-size", "26x26", "--encodation", "base256"}, accented, true},
        {"Eci26NotCut", {"--eci", "26", "--size", "26x26"}, accented, true},
        {"Gs1ElementsNotCut", {"--gs1", "--max-size", "24x24"}, elements, false, true},
        // (10), (17) and (21) require (01), which only the first part holds; "\(" is data.
        {"Gs1AssociationsOverTheWholeMessage",
         {"--gs1", "--max-size", "18x18"},
         "(01)09501101530003(17)251231(10)A\\(21)B(21)SN1234567890",
         false,
         true},
    };
}

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, PartsReadBackInOrderAndJoinToTheMessage) {
    const SplitCase& c = GetParam();
    ScratchFolder folder;
    std::vector<std::string> arguments = {"encode", "--split", "--module-px",
                                          "2",      "-o",      (folder / "part%d.png").string()};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.insert(arguments.end(), {"-i", folder.write("message.bin", c.message).string()});
    const ProcessResult run = runPmphost(arguments);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::map<int, ReadPart> parts = readParts(folder, "part");
    ASSERT_GE(parts.size(), 2u);
    ASSERT_LE(parts.size(), 16u);
    std::string joined;
    dmx::gs1::Elements elements;
    std::string identifier;
    for (const auto& [number, part] : parts) {
        SCOPED_TRACE("part " + std::to_string(number));
        EXPECT_EQ(part.symbol.sequenceIndex, number - 1);
        EXPECT_EQ(part.symbol.sequenceSize, static_cast<int>(parts.size()));
        EXPECT_EQ(part.width, parts.begin()->second.width) << "all parts of one size";
        identifier = identifier.empty() ? part.symbol.sequenceId : identifier;
        EXPECT_EQ(part.symbol.sequenceId, identifier);
        const std::string bytes(part.symbol.bytes.begin(), part.symbol.bytes.end());
        if (c.utf8) {
            // Each part read by its ECI as text of its own: no sequence cut in two.
            EXPECT_TRUE(part.symbol.hasEci);
            EXPECT_EQ(part.symbol.text, bytes);
        }
        if (c.gs1) {
            EXPECT_EQ(part.symbol.symbologyIdentifier, "]d2");
            // Each part an element string of its own, FNC1 (GS) after each field without a
            // predefined length that another element of the part follows.
            dmx::gs1::Elements partElements;
            EXPECT_FALSE(dmx::gs1::parseRaw(bytes, partElements)) << "each part whole elements: " << bytes;
            elements.insert(elements.end(), partElements.begin(), partElements.end());
        }
        joined += bytes;
    }
    EXPECT_EQ(c.gs1 ? dmx::gs1::bracketed(elements, true) : joined, c.message);
    if (c.name == std::string("FixedSizeAndFileId")) {
        // 4711: the codewords 19 and 139, which zxing-cpp reports as 19 x 256 + 139.
        EXPECT_EQ(identifier, std::to_string(19 * 256 + 139));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Split, ::testing::ValuesIn(splitCases()),
                         [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(Split, RepeatsItsFileIdentifierAndRefusesMoreThanSixteenParts) {
    ScratchFolder folder;
    const std::string message = words(100, "again");
    for (const char* run : {"a", "b"}) {
        const ProcessResult result = runPmphost(
            {"encode", "--split", "--max-size", "36x36", "--out-dir", (folder / run).string(), message});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
    }
    EXPECT_EQ(readFileBytes(folder / "a" / "1.png"), readFileBytes(folder / "b" / "1.png"));

    const ProcessResult tooMany =
        runPmphost({"encode", "--split", "--size", "16x16", "-o", (folder / "many%d.png").string(), message});
    EXPECT_EQ(tooMany.exitStatus, 4);
    EXPECT_NE(tooMany.err.find("the message needs "), std::string::npos) << tooMany.err;
    EXPECT_NE(tooMany.err.find("more than the 16 of a sequence"), std::string::npos) << tooMany.err;
    for (const std::string& name : folder.entries()) {
        EXPECT_EQ(name.rfind("many", 0), std::string::npos) << name;
    }
}

// The dictionary judges a GS1 message as a whole before any part is made: an association no part
// meets, a pairing of AIs that would fall in different parts.
TEST(Split, RefusesAGs1MessageWhoseWholeFailsBeforeAnyPart) {
    const std::pair<std::string, std::string> cases[] = {
        {"(21)SN1234567890(10)AB1(17)251231", "(21) requires (01)"},
        {"(01)09501101530003(17)251231(10)AB1(02)09501101530003(37)1", "may not go with"},
    };
    ScratchFolder folder;
    for (const auto& [message, rule] : cases) {
        const ProcessResult run = runPmphost({"encode", "--gs1", "--split", "--max-size", "18x18", "-o",
                                              (folder / "part%d.png").string(), message});
        EXPECT_EQ(run.exitStatus, 4) << message;
        EXPECT_NE(run.err.find(rule), std::string::npos) << run.err;
    }
    EXPECT_TRUE(folder.entries().empty());
}

// A profile's required AIs are asked of the whole message, not of each part, which holds only some
// of them.
TEST(Split, ProfileRequiresItsAisOfTheWholeMessage) {
    const std::string complete = "(01)09501101530003(17)251231(10)AB1234567(21)SN12345678901234";
    ScratchFolder folder;
    const auto split = [&folder](const std::string& message, const std::string& name) {
        return runPmphost({"encode", "--profile", "eu-fmd", "--split", "--max-size", "20x20", "-o",
                           (folder / (name + "%d.png")).string(), message});
    };
    const ProcessResult whole = split(complete, "whole");
    ASSERT_EQ(whole.exitStatus, 0) << whole.err;
    EXPECT_TRUE(std::filesystem::exists(folder / "whole2.png"));

    const ProcessResult lacking = split("(01)09501101530003(17)251231(10)AB1234567", "lacking");
    EXPECT_EQ(lacking.exitStatus, 4);
    EXPECT_NE(lacking.err.find("--profile eu-fmd: requires (21)"), std::string::npos) << lacking.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "lacking1.png"));
}

TEST(Split, BatchWritesOneSetOfPartsPerLine) {
    ScratchFolder folder;
    const std::string first = words(80, "one");
    const std::string second = "short";
    const std::filesystem::path input = folder.write("lines.txt", first + "\n" + second + "\n");
    const ProcessResult run = runPmphost(
        {"batch", "--split", "--max-size", "32x32", input.string(), "--out-dir", (folder / "out").string()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::string joined;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "out")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("1-", 0) == 0) {
            ++count;
        }
    }
    ASSERT_GE(count, 2);
    for (int part = 1; part <= count; ++part) {
        std::string why;
        const auto image = readImage(folder / "out" / ("1-" + std::to_string(part) + ".png"), why);
        ASSERT_TRUE(image.has_value()) << why;
        const std::optional<std::string> text = decodeImage(*image);
        ASSERT_TRUE(text.has_value());
        joined += *text;
    }
    EXPECT_EQ(joined, first);
    std::string why;
    const auto single = readImage(folder / "out" / "2-1.png", why);
    ASSERT_TRUE(single.has_value()) << why;
    EXPECT_EQ(decodeImage(*single), second);
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;  // after "encode"
    std::string message;                 // a part of standard error
};

void PrintTo(const UsageCase& value, std::ostream* out) {
    *out << value.name;
}

// The plug-in's own syntax for every option value, and the combinations --split cannot take.
std::vector<UsageCase> usageCases() {
    return {
        {"SizeWithLeadingZeros", {"--size", "010x010", "-o", "x.png", "x"}, "invalid --size rows '010'"},
        {"EciSigned", {"--eci", "+26", "-o", "x.png", "x"}, "invalid ECI designator '+26'"},
        {"EciLeadingZero", {"--eci", "026", "-o", "x.png", "x"}, "invalid ECI designator '026'"},
        {"SequenceLeadingZeros",
         {"--structured-append", "01/02/05", "-o", "x.png", "x"},
         "without sign or leading zero"},
        {"SequenceSigned", {"--structured-append", "+1/2/3", "-o", "x.png", "x"}, "'+1'"},
        {"UnknownScheme", {"--schemes", "c40,latin", "-o", "x.png", "x"}, "invalid --schemes 'c40,latin'"},
        {"EmptySchemeList", {"--schemes", "", "-o", "x.png", "x"}, "invalid --schemes ''"},
        {"MinSizeNotASize", {"--min-size", "11x11", "-o", "x.png", "x"}, "invalid --min-size '11x11'"},
        {"MaxSizeLeadingZero", {"--max-size", "08x18", "-o", "x.png", "x"}, "invalid --max-size rows '08'"},
        {"MinSizeOutsideTheShape",
         {"--min-size", "8x18", "-o", "x.png", "x"},
         "--min-size 8x18 is not a size of --shape square"},
        {"MinAboveMax",
         {"--min-size", "20x20", "--max-size", "16x16", "-o", "x.png", "x"},
         "holds more than --max-size 16x16"},
        {"ForcedSchemeNotListed",
         {"--schemes", "c40", "--encodation", "x12", "-o", "x.png", "x"},
         "--encodation x12 is not among --schemes c40"},
        {"UnknownInterleaving", {"--interleave-144", "ISO", "-o", "x.png", "x"}, "use iso or compat"},
        {"SplitWithoutPercentD",
         {"--split", "-o", "x.png", "x"},
         "with --split, -o names each part's file with %d"},
        {"SplitWithStructuredAppend",
         {"--split", "--structured-append", "1/2/3", "-o", "x%d.png", "x"},
         "not with --structured-append"},
        {"FileIdWithoutSplit", {"--file-id", "7", "-o", "x.png", "x"}, "give --split too"},
        {"FileIdOutOfRange", {"--split", "--file-id", "64517", "-o", "x%d.png", "x"}, "from 1 to 64516"},
        {"OutDirWithoutSplit",
         {"--out-dir", "d", "-o", "x.png", "x"},
         "--out-dir is for the parts of --split"},
    };
}

class SplitUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(SplitUsage, IsRefusedWithStatus2) {
    const UsageCase& c = GetParam();
    ScratchFolder folder;
    std::vector<std::string> arguments = {"encode"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ProcessOptions options;
    options.workingDirectory = folder.path().string();
    const ProcessResult run = runPmphost(arguments, options);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(folder.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitUsage, ::testing::ValuesIn(usageCases()),
                         [](const ::testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace clitest
