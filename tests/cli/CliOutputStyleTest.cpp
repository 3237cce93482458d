// pmphost's output options (colours, quiet zone, rotation, inversion) in every image format. Each
// file is read back as coloured pixels (EPS and PDF as Ghostscript renders them), every pixel must
// be exactly the dark or the light colour, and the dark ones must be the plug-in's own image
// reshaped as the options say; the result must decode.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "CliTest.h"

namespace clitest {
namespace {

using dmxtest::ParamRecords;
using Colour = std::array<uint8_t, 4>;  // RGBA

const Colour black = {0, 0, 0, 255};
const Colour white = {255, 255, 255, 255};

// 4-pixel modules at 72 pixels per inch: a pixel is one point, so EPS bounding boxes (whole
// points) and Ghostscript's rendering at 72 dpi keep the image's pixel grid.
constexpr int32_t modulePixels = 4;
constexpr double resolution = 72.0;
const std::string message = "Styled output 123";

struct Format {
    const char* extension;
    bool vector;  // rendered by Ghostscript
};

struct Style {
    const char* name;
    std::vector<std::string> options;
    std::optional<int32_t> quietZone;  // modules; the plug-in's one module when not given
    int rotation;
    bool invert;
    Colour dark, light;
    // The SVG's fill attributes: path, then background rectangle ("" for none).
    const char* svgDark;
    const char* svgBackground;
};

void PrintTo(const Style& value, std::ostream* out) {
    *out << value.name;
}

void PrintTo(const Format& value, std::ostream* out) {
    *out << value.extension;
}

const Format formats[] = {{"png", false}, {"svg", false}, {"pbm", false}, {"eps", true}, {"pdf", true}};

const Style styles[] = {
    {"NoQuietZone", {"--quiet-zone", "0"}, 0, 0, false, black, white, R"(fill="#000")", R"(fill="#fff")"},
    // Cut out of an image wider than the symbol needs: the plug-in's own margin again.
    {"QuietZoneCutFromAWideImage",
     {"--quiet-zone", "1", "--param", "Width:double=1.5"},
     1,
     0,
     false,
     black,
     white,
     R"(fill="#000")",
     R"(fill="#fff")"},
    {"WideQuietZone", {"--quiet-zone", "4"}, 4, 0, false, black, white, R"(fill="#000")", R"(fill="#fff")"},
    // Wider than high, so that a quarter turn must swap the sides.
    {"Rotate90",
     {"--rotate", "90", "--width", "1.5"},
     std::nullopt,
     90,
     false,
     black,
     white,
     R"(fill="#000")",
     R"(fill="#fff")"},
    {"Rotate180",
     {"--rotate", "180"},
     std::nullopt,
     180,
     false,
     black,
     white,
     R"(fill="#000")",
     R"(fill="#fff")"},
    {"Rotate270",
     {"--rotate", "270", "--width", "1.5"},
     std::nullopt,
     270,
     false,
     black,
     white,
     R"(fill="#000")",
     R"(fill="#fff")"},
    {"Inverted", {"--invert"}, std::nullopt, 0, true, black, white, R"(fill="#000")", R"(fill="#fff")"},
    {"OpaqueColours",
     {"--fg", "#123456", "--bg", "ffeedd"},
     std::nullopt,
     0,
     false,
     {0x12, 0x34, 0x56, 255},
     {0xff, 0xee, 0xdd, 255},
     R"(fill="#123456")",
     R"(fill="#fed")"},
    {"TranslucentColoursInShortForm",
     {"--fg", "#0a08", "--bg", "FFF0"},
     std::nullopt,
     0,
     false,
     {0x00, 0xaa, 0x00, 0x88},
     {0xff, 0xff, 0xff, 0x00},
     R"(fill="#0a0" fill-opacity="0.533")",
     ""},
    {"EverythingAtOnce",
     {"--quiet-zone", "2", "--rotate", "90", "--invert", "--fg", "#800000", "--bg", "#c0c0c0"},
     2,
     90,
     true,
     {0x80, 0x00, 0x00, 255},
     {0xc0, 0xc0, 0xc0, 255},
     R"(fill="#800000")",
     R"(fill="#c0c0c0")"},
};

// An image of the given size with the pixels isDark(x, y) names dark.
template <typename IsDark>
RasterImage drawnImage(int32_t width, int32_t height, IsDark&& isDark) {
    RasterImage result = RasterImage::blank(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (isDark(x, y)) {
                result.setDark(x, y);
            }
        }
    }
    return result;
}

RasterImage invertedImage(const RasterImage& image) {
    return drawnImage(image.width, image.height, [&](int32_t x, int32_t y) { return !image.isDark(x, y); });
}

// A one-bit image drawn in two colours.
ColourImage paintedImage(const RasterImage& image, const Colour& dark, const Colour& light) {
    ColourImage painted;
    painted.width = image.width;
    painted.height = image.height;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            const Colour& colour = image.isDark(x, y) ? dark : light;
            painted.rgba.insert(painted.rgba.end(), colour.begin(), colour.end());
        }
    }
    return painted;
}

bool isBlackOnWhite(const Style& style) {
    return style.dark == black && style.light == white;
}

// Why pmphost must refuse the combination, or nothing when it can write it.
std::optional<std::string> refusal(const Format& format, const Style& style) {
    if (std::string(format.extension) == "pbm" && !isBlackOnWhite(style)) {
        return "PBM holds black and white only";
    }
    if (std::string(format.extension) == "eps" && (style.dark[3] != 255 || style.light[3] != 255)) {
        return "EPS has no transparency";
    }
    return std::nullopt;
}

// The style's --width in inches; 0, the plug-in's default, without one.
double widthOption(const Style& style) {
    const auto found = std::find(style.options.begin(), style.options.end(), "--width");
    return found != style.options.end() ? std::stod(*std::next(found)) : 0.0;
}

// The plug-in's image reshaped, computed from what is known of it: the symbol centred with a
// one-module quiet zone (or wider, with a width).
RasterImage expectedImage(const Style& style) {
    RasterImage image = encodeDirectly(ParamRecords()
                                           .addBytes("Type", "PaperMetaData")
                                           .addDouble("Width", widthOption(style))
                                           .addDouble("Height", 0.0)
                                           .addDouble("Resolution", resolution)
                                           .addInt("XSymWidth", modulePixels)
                                           .addInt("XSymHeight", modulePixels)
                                           .addInt("ECC", 0),
                                       message);
    if (style.quietZone) {
        const int32_t shift = (*style.quietZone - 1) * modulePixels;
        const RasterImage source = image;
        image = drawnImage(source.width + 2 * shift, source.height + 2 * shift, [&](int32_t x, int32_t y) {
            const int32_t sourceX = x - shift;
            const int32_t sourceY = y - shift;
            return sourceX >= 0 && sourceY >= 0 && sourceX < source.width && sourceY < source.height &&
                   source.isDark(sourceX, sourceY);
        });
    }
    for (int turns = style.rotation / 90; turns > 0; --turns) {
        const RasterImage source = image;
        // A quarter turn clockwise: the left column becomes the top row.
        image = drawnImage(source.height, source.width,
                           [&](int32_t x, int32_t y) { return source.isDark(y, source.height - 1 - x); });
    }
    return style.invert ? invertedImage(image) : image;
}

// The file's pixels in colour: PNG as stored, SVG and PBM drawn in the colours they name, EPS
// and PDF rendered by Ghostscript with an alpha channel.
std::optional<ColourImage> readColours(const std::filesystem::path& file, const Style& style,
                                       std::string& why) {
    const std::string extension = file.extension().string();
    if (extension == ".png") {
        return readPngColours(file, why);
    }
    if (extension == ".svg" || extension == ".pbm") {
        const std::optional<RasterImage> image = readImage(file, why);
        if (!image) {
            return std::nullopt;
        }
        // The SVG's colours are checked in its text; PBM is black on white.
        const bool svg = extension == ".svg";
        return paintedImage(*image, svg ? style.dark : black, svg ? style.light : white);
    }
    const std::filesystem::path rendered = file.string() + ".png";
    const std::optional<ProcessResult> run =
        runGhostscript({"-sDEVICE=pngalpha", "-r72", "-sOutputFile=" + rendered.string(), file.string()});
    if (!run || run->exitStatus != 0) {
        why = run ? "Ghostscript cannot render " + file.string() + ": " + run->err + run->out
                  : "no Ghostscript";
        return std::nullopt;
    }
    return readPngColours(rendered, why);
}

bool sameColour(const uint8_t* pixel, const Colour& colour) {
    if (colour[3] == 0) {
        return pixel[3] == 0;  // fully transparent: its colour channels mean nothing
    }
    return std::equal(colour.begin(), colour.end(), pixel);
}

// The dark pixels, when every pixel is the dark or the light colour.
std::optional<RasterImage> classify(const ColourImage& colours, const Style& style, std::string& why) {
    RasterImage image = RasterImage::blank(colours.width, colours.height);
    for (int32_t y = 0; y < colours.height; ++y) {
        for (int32_t x = 0; x < colours.width; ++x) {
            const uint8_t* pixel = colours.at(x, y);
            if (sameColour(pixel, style.dark)) {
                image.setDark(x, y);
            } else if (!sameColour(pixel, style.light)) {
                why = "pixel " + std::to_string(x) + "," + std::to_string(y) + " is RGBA " +
                      std::to_string(pixel[0]) + " " + std::to_string(pixel[1]) + " " +
                      std::to_string(pixel[2]) + " " + std::to_string(pixel[3]) + ", neither colour";
                return std::nullopt;
            }
        }
    }
    return image;
}

class StyledOutput : public ::testing::TestWithParam<std::tuple<Format, Style>> {};

TEST_P(StyledOutput, IsThePluginsImageReshapedInItsColoursAndDecodes) {
    const auto& [format, style] = GetParam();
#if !defined(GHOSTSCRIPT_PATH)
    if (format.vector) {
        GTEST_SKIP() << "this build writes no EPS or PDF, or Ghostscript is missing";
    }
#endif
    ScratchFolder folder;
    const std::filesystem::path output = folder / (std::string("styled.") + format.extension);
    std::vector<std::string> arguments = {
        "encode", "-o", output.string(), "--module-px", std::to_string(modulePixels), "--resolution", "72"};
    arguments.insert(arguments.end(), style.options.begin(), style.options.end());
    arguments.push_back(message);
    const ProcessResult run = runPmphost(arguments);

    if (const std::optional<std::string> reason = refusal(format, style)) {
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_NE(run.err.find(*reason), std::string::npos) << run.err;
        EXPECT_TRUE(folder.entries().empty());
        return;
    }
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");

    std::string why;
    const std::optional<ColourImage> colours = readColours(output, style, why);
    ASSERT_TRUE(colours.has_value()) << why;
    const std::optional<RasterImage> image = classify(*colours, style, why);
    ASSERT_TRUE(image.has_value()) << why;
    const RasterImage expected = expectedImage(style);
    EXPECT_EQ(image->width, expected.width);
    EXPECT_EQ(image->height, expected.height);
    EXPECT_TRUE(image->bits == expected.bits) << "not the plug-in's image reshaped";
    // Inverted too: libdmtx reads light modules on a dark ground (zxing-cpp 1.4 does not).
    EXPECT_EQ(decodeImage(*image), message);

    if (std::string(format.extension) == "png") {
        // Black on white stays the plug-in's own 1-bit grayscale; colours are a 1-bit palette.
        EXPECT_EQ(colours->bitDepth, 1);
        EXPECT_EQ(colours->colourType, isBlackOnWhite(style) ? 0 : 3);
        EXPECT_EQ(colours->hasTransparency, style.dark[3] != 255 || style.light[3] != 255);
    }
    if (std::string(format.extension) == "svg") {
        const std::optional<SvgFills> fills = svgFills(output);
        ASSERT_TRUE(fills.has_value());
        EXPECT_EQ(fills->dark, style.svgDark);
        EXPECT_EQ(fills->background, style.svgBackground);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, StyledOutput,
                         ::testing::Combine(::testing::ValuesIn(formats), ::testing::ValuesIn(styles)),
                         [](const ::testing::TestParamInfo<std::tuple<Format, Style>>& info) {
                             return std::string(std::get<0>(info.param).extension) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace clitest
