// pmphost's vector formats as print production uses them: the human-readable text under the symbol
// in SVG, PDF and EPS; the inks of PDF and EPS as Ghostscript separates them; the same bytes under
// SOURCE_DATE_EPOCH; the EPS bounding boxes. PDF and EPS are rendered by Ghostscript and decoded.
#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
}  // namespace clitest
