// pmphost's vector formats as print production uses them: the human-readable text under the symbol
// in SVG, PDF and EPS; the inks of PDF and EPS as Ghostscript separates them; the same bytes under
// SOURCE_DATE_EPOCH; the EPS bounding boxes. PDF and EPS are rendered by Ghostscript and decoded.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "CliTest.h"

namespace clitest {
namespace {

namespace fs = std::filesystem;

const std::string gs1Message = "(01)09501101530003(17)251231(10)AB1";

// 4-pixel modules at 72 pixels per inch: a pixel is a point, so Ghostscript's rendering at 72 dpi
// has the image's pixel grid.
const std::vector<std::string> pixelIsPoint = {"--module-px", "4", "--resolution", "72"};

std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<std::string> nonEmptyTrimmedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        const size_t first = line.find_first_not_of(" \r");
        if (first != std::string::npos) {
            lines.push_back(line.substr(first, line.find_last_not_of(" \r") - first + 1));
        }
    }
    return lines;
}

// The lines of text in the file: an SVG's text elements, or what Ghostscript reads from a PDF or EPS.
std::vector<std::string> textLines(const fs::path& file) {
    if (file.extension() == ".svg") {
        const std::string svg = readFileBytes(file);
        static const std::regex textElement("<text [^>]*>([^<]*)</text>");
        std::vector<std::string> lines;
        for (auto match = std::sregex_iterator(svg.begin(), svg.end(), textElement);
             match != std::sregex_iterator(); ++match) {
            std::string line = (*match)[1];
            for (const auto& [entity, character] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
                for (size_t at = line.find(entity); at != std::string::npos; at = line.find(entity, at)) {
                    line.replace(at, std::string(entity).size(), character);
                }
            }
            lines.push_back(line);
        }
        return lines;
    }
    const std::optional<ProcessResult> run =
        runGhostscript({"-sDEVICE=txtwrite", "-sOutputFile=-", file.string()});
    return run && run->exitStatus == 0 ? nonEmptyTrimmedLines(run->out)
                                       : std::vector<std::string>{"(failed)"};
}

// The page as Ghostscript renders it at 72 dpi, dark where a pixel is painted and dark.
std::optional<RasterImage> renderedPage(const fs::path& file, std::string& why) {
    const fs::path rendered = file.string() + ".png";
    const std::optional<ProcessResult> run =
        runGhostscript({"-sDEVICE=pngalpha", "-r72", "-sOutputFile=" + rendered.string(), file.string()});
    if (!run || run->exitStatus != 0) {
        why = run ? run->err : "no Ghostscript";
        return std::nullopt;
    }
    const std::optional<ColourImage> colours = readPngColours(rendered, why);
    if (!colours) {
        return std::nullopt;
    }
    RasterImage image = RasterImage::blank(colours->width, colours->height);
    for (int32_t y = 0; y < colours->height; ++y) {
        for (int32_t x = 0; x < colours->width; ++x) {
            const uint8_t* pixel = colours->at(x, y);
            if (pixel[3] >= 128 && pixel[0] < 128) {
                image.setDark(x, y);
            }
        }
    }
    return image;
}

void requireGhostscript(const std::string& extension) {
    if (extension != "svg" && !runGhostscript({"--version"})) {
        GTEST_SKIP() << "no Ghostscript to read " << extension;
    }
}

struct TextCase {
    const char* name;
    std::vector<std::string> options;
    std::string message;
    std::vector<std::string> lines;     // as drawn in PDF and EPS
    std::string decoded;                // what the decoders read from the symbol
    std::vector<std::string> svgLines;  // as drawn in SVG, where they differ
};

void PrintTo(const TextCase& value, std::ostream* out) {
    *out << value.name;
}

const TextCase textCases[] = {
    // Wider than the symbol at the smallest size: wrapped before an AI, the page widened to the
    // longest element string.
    {"Gs1ElementStringWrapsBeforeAnAi",
     {"--gs1"},
     gs1Message,
     {"(01)09501101530003", "(17)251231(10)AB1"},
     "]d2010950110153000317251231"
     "10AB1",
     {}},
    // Any form of the element string reads in parentheses; a Digital Link symbol shows the element
    // string it was made from.
    {"Gs1SquareBracketsReadInParentheses",
     {"--gs1"},
     "[01]09501101530003[17]251231[10]AB1",
     {"(01)09501101530003", "(17)251231(10)AB1"},
     "]d2010950110153000317251231"
     "10AB1",
     {}},
    {"DigitalLinkShowsItsElementString",
     {"--gs1", "--digital-link"},
     "(01)09501101530003(10)AB1",
     {"(01)09501101530003(10)AB1"},
     "https://id.gs1.org/01/09501101530003/10/AB1",
     {}},
    {"ShortTextOnOneLine", {}, "Hello, world", {"Hello, world"}, "Hello, world", {}},
    // Wrapped after a space, which the line does not keep.
    {"TextWrapsAfterASpace",
     {},
     "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG",
     {"THE QUICK BROWN FOX JUMPS", "OVER THE LAZY DOG"},
     "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG",
     {}},
    // Latin-1 in a font of the PDF and PostScript base set, where a character beyond it is '?';
    // the characters XML escapes.
    {"Latin1AndMarkup",
     {},
     "Gr\xC3\xBC\xC3\x9F"
     "e <&> it's 12 \xE2\x82\xAC",
     {"Gr\xC3\xBC\xC3\x9F"
      "e <&> it's 12 ?"},
     "Gr\xC3\xBC\xC3\x9F"
     "e <&> it's 12 \xE2\x82\xAC",
     {"Gr\xC3\xBC\xC3\x9F"
      "e <&> it's 12 \xE2\x82\xAC"}},
    // Bytes that are not UTF-8 read as Latin-1; a control character, which no font draws, is U+FFFD
    // ('?' in PDF and EPS).
    {"BytesThatAreNotUtf8ReadAsLatin1", {}, "\xE9t\xE9", {"\xC3\xA9t\xC3\xA9"}, "\xE9t\xE9", {}},
    {"ControlCharacterIsReplaced", {}, "tab\there", {"tab?here"}, "tab\there", {"tab\xEF\xBF\xBDhere"}},
};

const char* const vectorFormats[] = {"svg", "pdf", "eps"};

class HumanReadableText : public ::testing::TestWithParam<std::tuple<TextCase, const char*>> {};

TEST_P(HumanReadableText, IsDrawnUnderTheSymbolWhichStillDecodes) {
    const auto& [textCase, extension] = GetParam();
    requireGhostscript(extension);
    ScratchFolder folder;
    const fs::path output = folder / (std::string("label.") + extension);
    const std::vector<std::string> arguments =
        joined(joined({"encode", "--hri", "-o", output.string()}, pixelIsPoint), textCase.options);
    const ProcessResult run = runPmphost(joined(arguments, {textCase.message}));
    ASSERT_EQ(run.exitStatus, 0) << run.err;

    const bool svg = std::string(extension) == "svg";
    EXPECT_EQ(textLines(output), svg && !textCase.svgLines.empty() ? textCase.svgLines : textCase.lines);
    if (!svg) {
        std::string why;
        const std::optional<RasterImage> page = renderedPage(output, why);
        ASSERT_TRUE(page.has_value()) << why;
        EXPECT_EQ(decodeImage(*page), textCase.decoded);
    }
}

INSTANTIATE_TEST_SUITE_P(VectorFormats, HumanReadableText,
                         ::testing::Combine(::testing::ValuesIn(textCases),
                                            ::testing::ValuesIn(vectorFormats)),
                         [](const ::testing::TestParamInfo<std::tuple<TextCase, const char*>>& info) {
                             return std::string(std::get<1>(info.param)) + "_" + std::get<0>(info.param).name;
                         });

// The share of dark pixels in the plug-in's image for the message, from its PBM.
double darkShare(const std::vector<std::string>& options, const std::string& message) {
    ScratchFolder folder;
    const fs::path pbm = folder / "share.pbm";
    const ProcessResult run = runPmphost(joined(joined({"encode", "-o", pbm.string()}, options), {message}));
    std::string why;
    const std::optional<RasterImage> image = run.exitStatus == 0 ? readPbm(pbm, why) : std::nullopt;
    if (!image) {
        return -1.0;
    }
    size_t dark = 0;
    for (int32_t y = 0; y < image->height; ++y) {
        for (int32_t x = 0; x < image->width; ++x) {
            dark += image->isDark(x, y) ? 1 : 0;
        }
    }
    return static_cast<double>(dark) / (static_cast<double>(image->width) * image->height);
}

using Inks = std::array<double, 4>;  // cyan, magenta, yellow, black, from 0 to 1

// Ghostscript's mean amount of each ink over the page, rendered at 72 dpi (a pixel a point).
std::optional<Inks> inkCoverage(const fs::path& file, std::string& why) {
    const std::optional<ProcessResult> run =
        runGhostscript({"-r72", "-sDEVICE=ink_cov", "-o", "-", file.string()});
    if (!run || run->exitStatus != 0) {
        why = run ? run->err : "no Ghostscript";
        return std::nullopt;
    }
    Inks inks{};
    std::istringstream line(run->out);
    for (double& ink : inks) {
        line >> ink;
        ink /= 100.0;
    }
    if (!line) {
        why = "unreadable ink coverage: " + run->out;
        return std::nullopt;
    }
    return inks;
}

struct InkCase {
    const char* name;
    std::vector<std::string> options;
    Inks dark, light;
};

void PrintTo(const InkCase& value, std::ostream* out) {
    *out << value.name;
}

const InkCase inkCases[] = {
    // Not four-colour rich black, as RGB black would separate into.
    {"BlackIsTheBlackInkAlone", {}, {0, 0, 0, 1}, {0, 0, 0, 0}},
    {"GrayIsTheBlackInkAlone", {"--fg", "808080"}, {0, 0, 0, 1 - 128 / 255.0}, {0, 0, 0, 0}},
    {"CmykAsGiven", {"--fg", "cmyk:100,0,0,0", "--bg", "cmyk:0,0,20,0"}, {1, 0, 0, 0}, {0, 0, 0.2, 0}},
    {"RichBlackAsGiven",
     {"--fg", "cmyk:60,40,40,100", "--bg", "cmyk:0,0,0,0"},
     {0.6, 0.4, 0.4, 1},
     {0, 0, 0, 0}},
};

const char* const printFormats[] = {"pdf", "eps"};

class PrintColours : public ::testing::TestWithParam<std::tuple<InkCase, const char*>> {};

TEST_P(PrintColours, AreTheInksGiven) {
    const auto& [inkCase, extension] = GetParam();
    requireGhostscript(extension);
    const std::string message = "Ink test";
    ScratchFolder folder;
    const fs::path output = folder / (std::string("inks.") + extension);
    const ProcessResult run = runPmphost(
        joined(joined({"encode", "-o", output.string()}, pixelIsPoint), joined(inkCase.options, {message})));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::string why;
    const std::optional<Inks> inks = inkCoverage(output, why);
    ASSERT_TRUE(inks.has_value()) << why;
    const double share = darkShare(pixelIsPoint, message);
    ASSERT_GT(share, 0.0);
    for (size_t ink = 0; ink < 4; ++ink) {
        const double expected = inkCase.dark[ink] * share + inkCase.light[ink] * (1 - share);
        EXPECT_NEAR((*inks)[ink], expected, 1e-4) << "ink "
                                                  << "CMYK"[ink];
    }
}

INSTANTIATE_TEST_SUITE_P(PdfAndEps, PrintColours,
                         ::testing::Combine(::testing::ValuesIn(inkCases), ::testing::ValuesIn(printFormats)),
                         [](const ::testing::TestParamInfo<std::tuple<InkCase, const char*>>& info) {
                             return std::string(std::get<1>(info.param)) + "_" + std::get<0>(info.param).name;
                         });

// The same input gives the same bytes, dated SOURCE_DATE_EPOCH.
TEST(VectorOutput, IsReproducibleUnderSourceDateEpoch) {
    ProcessOptions epoch;
    epoch.environment = {{"SOURCE_DATE_EPOCH", "1700000000"}};
    for (const auto& [extension, date] : {std::pair{"pdf", "/CreationDate (D:20231114221320Z)"},
                                          {"eps", "%%CreationDate: 2023-11-14T22:13:20Z"}}) {
        ScratchFolder folder;
        std::vector<std::string> files;
        for (const char* name : {"first", "second"}) {
            const fs::path output = folder / (std::string(name) + "." + extension);
            const ProcessResult run =
                runPmphost({"encode", "--hri", "-o", output.string(), "Same bytes"}, epoch);
            ASSERT_EQ(run.exitStatus, 0) << run.err;
            files.push_back(readFileBytes(output));
        }
        EXPECT_EQ(files[0], files[1]) << extension;
        EXPECT_NE(files[0].find(date), std::string::npos) << extension;
    }
}

// %%BoundingBox covers the page in whole points, %%HiResBoundingBox is the page exactly; the PDF's
// media box is the same page: pixels x 72 / resolution.
TEST(VectorOutput, PageIsTheImageAtItsResolution) {
    for (const char* resolution : {"300", "203"}) {
        ScratchFolder folder;
        const std::vector<std::string> options = {"--module-px", "3", "--resolution", resolution};
        std::map<std::string, std::string> files;
        for (const char* extension : {"pbm", "eps", "pdf"}) {
            const fs::path output = folder / (std::string("page.") + extension);
            const ProcessResult run =
                runPmphost(joined(joined({"encode", "-o", output.string()}, options), {"Page 1"}));
            ASSERT_EQ(run.exitStatus, 0) << run.err;
            files[extension] = output.string();
        }
        std::string why;
        const std::optional<RasterImage> image = readPbm(files["pbm"], why);
        ASSERT_TRUE(image.has_value()) << why;
        const double width = image->width * 72.0 / std::stod(resolution);
        const double height = image->height * 72.0 / std::stod(resolution);

        const std::string eps = readFileBytes(files["eps"]);
        std::smatch box;
        ASSERT_TRUE(std::regex_search(eps, box, std::regex("%%BoundingBox: 0 0 (\\d+) (\\d+)\n")));
        EXPECT_EQ(std::stoi(box[1]), static_cast<int>(std::ceil(width))) << resolution;
        EXPECT_EQ(std::stoi(box[2]), static_cast<int>(std::ceil(height))) << resolution;
        ASSERT_TRUE(std::regex_search(eps, box, std::regex("%%HiResBoundingBox: 0 0 ([0-9.]+) ([0-9.]+)\n")));
        EXPECT_NEAR(std::stod(box[1]), width, 1e-5) << resolution;
        EXPECT_NEAR(std::stod(box[2]), height, 1e-5) << resolution;
        EXPECT_NE(std::stod(box[1]), std::ceil(width)) << "a resolution that does not give whole points";

        const std::string pdf = readFileBytes(files["pdf"]);
        ASSERT_TRUE(std::regex_search(pdf, box, std::regex("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")));
        EXPECT_NEAR(std::stod(box[1]), width, 1e-5) << resolution;
        EXPECT_NEAR(std::stod(box[2]), height, 1e-5) << resolution;
    }
}

struct Refusal {
    const char* name;
    const char* extension;
    std::vector<std::string> options;
    const char* reason;
};

void PrintTo(const Refusal& value, std::ostream* out) {
    *out << value.name;
}

const Refusal refusals[] = {
    {"CmykInPng", "png", {"--fg", "cmyk:0,0,0,100"}, "cmyk: colours are written in PDF and EPS only; PNG"},
    {"CmykInSvg", "svg", {"--bg", "cmyk:0,0,20,0"}, "cmyk: colours are written in PDF and EPS only; SVG"},
    {"CmykInPbm", "pbm", {"--fg", "cmyk:0,0,0,100"}, "cmyk: colours are written in PDF and EPS only; PBM"},
    {"TextInPng", "png", {"--hri"}, "--hri draws the text in SVG, PDF and EPS only; PNG"},
    {"TextInPbm", "pbm", {"--hri"}, "--hri draws the text in SVG, PDF and EPS only; PBM"},
    {"ThreeInks", "pdf", {"--fg", "cmyk:0,0,100"}, "expected cmyk:C,M,Y,K, four inks in percent"},
    {"InkAboveFull", "eps", {"--fg", "cmyk:0,0,0,100.5"}, "each ink is from 0 to 100 percent"},
    {"InkNotANumber", "pdf", {"--bg", "cmyk:0,0,x,0"}, "invalid ink of the background colour 'x'"},
};

class VectorRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(VectorRefusal, IsAUsageErrorThatWritesNothing) {
    const Refusal& refusal = GetParam();
    ScratchFolder folder;
    const fs::path output = folder / (std::string("refused.") + refusal.extension);
    const ProcessResult run =
        runPmphost(joined(joined({"encode", "-o", output.string()}, refusal.options), {"x"}));
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find(refusal.reason), std::string::npos) << run.err;
    EXPECT_TRUE(folder.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Options, VectorRefusal, ::testing::ValuesIn(refusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST(VectorOutput, MalformedSourceDateEpochIsAUsageError) {
    ScratchFolder folder;
    ProcessOptions epoch;
    epoch.environment = {{"SOURCE_DATE_EPOCH", "yesterday"}};
    const ProcessResult run = runPmphost({"encode", "-o", (folder / "dated.pdf").string(), "x"}, epoch);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find("invalid SOURCE_DATE_EPOCH 'yesterday'"), std::string::npos) << run.err;
    EXPECT_TRUE(folder.entries().empty());
}

// Every line of a PDF or EPS batch is written, each with its own text: no library is loaded for
// these formats, so there is nothing for a batch to fail on line after line.
TEST(VectorOutput, BatchWritesEveryLine) {
    const std::vector<std::string> lines = {"first label", "second label", "third label"};
    for (const char* format : printFormats) {
        requireGhostscript(format);
        ScratchFolder folder;
        const fs::path input =
            folder.write("labels.txt", lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n");
        const fs::path out = folder / "out";
        const ProcessResult run = runPmphost(joined(
            {"batch", "-j", "2", "--hri", "--format", format, input.string(), "--out-dir", out.string()},
            pixelIsPoint));
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        for (size_t line = 1; line <= lines.size(); ++line) {
            const fs::path image = out / (std::to_string(line) + "." + format);
            EXPECT_EQ(textLines(image), std::vector<std::string>{lines[line - 1]}) << image;
            std::string why;
            const std::optional<RasterImage> page = renderedPage(image, why);
            ASSERT_TRUE(page.has_value()) << why;
            EXPECT_EQ(decodeImage(*page), lines[line - 1]);
        }
    }
}

// Each part of a split message shows the data it holds.
TEST(VectorOutput, SplitPartsShowTheirOwnText) {
    const std::string message = "SplitAcrossSymbols";
    ScratchFolder folder;
    const ProcessResult run = runPmphost({"encode", "--split", "--max-size", "14x14", "--hri", "-o",
                                          (folder / "part-%d.svg").string(), message});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> parts = folder.entries();
    ASSERT_GT(parts.size(), 1u);
    std::string shown;
    for (size_t part = 1; part <= parts.size(); ++part) {
        const std::vector<std::string> lines = textLines(folder / ("part-" + std::to_string(part) + ".svg"));
        ASSERT_EQ(lines.size(), 1u) << part;
        shown += lines.front();
    }
    EXPECT_EQ(shown, message);
}

}  // namespace
}  // namespace clitest
