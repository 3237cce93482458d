// pmphost encode end to end: each image file it writes holds exactly the plug-in's image for the
// parameters the options stand for, and decodes back to the message.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CliTest.h"

namespace clitest {
namespace {

using dmxtest::ParamRecords;

// How the message reaches pmphost: as the last command-line argument, through -i with a file name,
// or through -i - with the bytes on standard input. The switch in the round-trip test turns each
// value into arguments, so a new value needs its own branch there or no message would be passed.
enum class Source { argument, file, standardInput };

// One row of the table. The options and message drive pmphost, while expectedParams and received
// drive a direct call of the plug-in, and the two images must be equal. The fields message and
// received differ only where pmphost changes the bytes first (--strip-newline); received and
// decoded differ only for GS1.
struct RoundTrip {
    const char* name;
    std::vector<std::string> options;
    std::string message;  // the bytes pmphost is given
    Source source;
    const char* output;           // file name; the extension chooses the format
    ParamRecords expectedParams;  // what the options stand for, in the README's mapping table
    std::string received;         // the message the plug-in must be given
    std::string decoded;          // what the decoders must read
    // The resolution the image file must state. Zero skips the check, as the two PBM rows do,
    // because that format has no place for a resolution.
    double pixelsPerInch;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of RoundTrip. It
// makes a failure show the row's name instead of a dump of the object.
void PrintTo(const RoundTrip& value, std::ostream* out) {
    *out << value.name;
}

std::string allByteValues() {
    std::string bytes;
    // The counter is an int so that it can reach 256 and end the loop. The zero byte comes first
    // and is kept as data, since std::string stores its length.
    for (int value = 0; value < 256; ++value) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

// The parameters pmphost is expected to build when --module-px is absent. A width or height of 0
// stands for a size that was not given; rows with further options append their records to the
// result.
ParamRecords standardSet(double resolution, double width, double height) {
    return ParamRecords()
        .addDouble("Resolution", resolution)
        .addDouble("Width", width)
        .addDouble("Height", height);
}

// The parameters --module-px is expected to stand for. The same pixel count goes into both
// directions, so modules are square: --module-px 3 gives XSymWidth 3 and XSymHeight 3, as integers
// and not as the doubles of the other set.
ParamRecords paperMetaDataSet(double resolution, int32_t modulePixels) {
    return ParamRecords()
        .addBytes("Type", "PaperMetaData")
        .addDouble("Width", 0.0)
        .addDouble("Height", 0.0)
        .addDouble("Resolution", resolution)
        .addInt("XSymWidth", modulePixels)
        .addInt("XSymHeight", modulePixels)
        .addInt("ECC", 0);
}

// The variable-length element (10) stands last, so the decoded text needs no GS separator. Only
// the brackets disappear, and the symbology identifier ]d2 comes in front.
const std::string gs1Input = "(01)09501101530003(17)250101(10)AB12";
// What a decoder reads from a GS1 symbol: the AIs run together, a GS after variable-length data.
const std::string gs1Decoded =
    "]d2010950110153000317250101"
    "10AB12";

// Builds the rows the parameterized test runs over. Each name becomes part of a gtest name, so it
// must be unique and hold only letters, digits and underscores.
std::vector<RoundTrip> roundTrips() {
    std::vector<RoundTrip> cases;
    cases.push_back({"TextArgumentToPngWithDefaults",
                     {},
                     "Hello, World!",
                     Source::argument,
                     "hello.png",
                     standardSet(300.0, 0.0, 0.0),
                     "Hello, World!",
                     "Hello, World!",
                     300.0});
    // The message has to come from a file: it contains a zero byte, which would end a command-line
    // argument.
    cases.push_back({"EveryByteValueFromFileToPbmInPixelModules",
                     {"--module-px", "3", "--resolution", "600"},
                     allByteValues(),
                     Source::file,
                     "bytes.pbm",
                     paperMetaDataSet(600.0, 3),
                     allByteValues(),
                     allByteValues(),
                     0.0});
    cases.push_back({"Gs1ToSvg",
                     {"--gs1", "--resolution", "200"},
                     gs1Input,
                     Source::argument,
                     "gs1.svg",
                     standardSet(200.0, 0.0, 0.0).addInt("gs1", 1),
                     gs1Input,
                     gs1Decoded,
                     200.0});
    // No --strip-newline is given, so the final newline is part of the message. At the default 300
    // pixels per inch the options ask for 300 x 150 pixels and for modules of 0.02 x 300 = 6
    // pixels.
    cases.push_back({"StandardInputKeepsItsNewlineInASizedSvg",
                     {"--width", "1", "--height", "0.5", "--module", "0.02"},
                     "from standard input\n",
                     Source::standardInput,
                     "sized.svg",
                     standardSet(300.0, 1.0, 0.5).addDouble("moduleWidth", 0.02),
                     "from standard input\n",
                     "from standard input\n",
                     300.0});
    // The pair \r\n goes as one line ending: 10 bytes are given and the plug-in must receive 8.
    cases.push_back({"StripNewlineRemovesOneCrLf",
                     {"--strip-newline"},
                     "one line\r\n",
                     Source::file,
                     "stripped.png",
                     standardSet(300.0, 0.0, 0.0),
                     "one line",
                     "one line",
                     300.0});
    // With --raw-params the expected set holds just the five --param records, in the order given.
    // No default is added, not even Resolution.
    cases.push_back(
        {"CodewordCountSetThroughRawParams",
         {"--raw-params", "--param", "nCodeWordCol:short=0", "--param", "nCodeWordRow:short=0", "--param",
          "Width:double=0", "--param", "Height:double=0", "--param", "XSymWidth:double=0.01"},
         "set 2",
         Source::argument,
         "set2.pbm",
         ParamRecords()
             .addShort("nCodeWordCol", 0)
             .addShort("nCodeWordRow", 0)
             .addDouble("Width", 0.0)
             .addDouble("Height", 0.0)
             .addDouble("XSymWidth", 0.01),
         "set 2",
         "set 2",
         0.0});
    // The default Resolution is expected to be gone, not doubled: Width and Height remain and the
    // given records follow them. On the command line the value of Note reads a\x00b\\, which
    // stands for four bytes: a, zero, b, backslash. The expected string states its length because
    // a plain literal would end at the zero.
    cases.push_back({"ParamTakesThePlaceOfAMappedOne",
                     // "Note" is read by no parameter set: --quiet keeps its warning off standard error.
                     {"--quiet", "--param", "Resolution:double=150", "--param", "Note:bytes=a\\x00b\\\\"},
                     "replaced",
                     Source::argument,
                     "replaced.png",
                     ParamRecords()
                         .addDouble("Width", 0.0)
                         .addDouble("Height", 0.0)
                         .addDouble("Resolution", 150.0)
                         .addBytes("Note", std::string("a\0b\\", 4)),
                     "replaced",
                     "replaced",
                     150.0});
    return cases;
}

class EncodeRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(EncodeRoundTrip, WritesThePluginsImageWhichDecodesToTheMessage) {
    const RoundTrip& trip = GetParam();
    ScratchFolder folder;
    const std::filesystem::path output = folder / trip.output;
    // The options go in before the switch below, so a message given as an argument comes last.
    std::vector<std::string> arguments = {"encode", "-o", output.string()};
    arguments.insert(arguments.end(), trip.options.begin(), trip.options.end());
    ProcessOptions process;
    switch (trip.source) {
        case Source::argument:
            arguments.push_back(trip.message);
            break;
        case Source::file:
            arguments.insert(arguments.end(), {"-i", folder.write("message.bin", trip.message).string()});
            break;
        case Source::standardInput:
            arguments.insert(arguments.end(), {"-i", "-"});
            process.standardInput = trip.message;
            break;
    }
    const ProcessResult run = runPmphost(arguments, process);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Any warning would fail the row here, so options that cause one need --quiet.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");

    std::string why;
    const std::optional<RasterImage> image = readImage(output, why);
    ASSERT_TRUE(image.has_value()) << why;
    // The reference image is built from the expected parameters and not from the options, so a
    // wrong mapping of an option shows up as a different image.
    const RasterImage expected = encodeDirectly(trip.expectedParams, trip.received);
    EXPECT_EQ(image->width, expected.width);
    EXPECT_EQ(image->height, expected.height);
    EXPECT_TRUE(image->bits == expected.bits) << "the file is not the plug-in's image";
    EXPECT_EQ(decodeImage(*image), trip.decoded);
    // At 300 pixels per inch a PNG stores 11811 pixels per metre instead of 11811.02. Rounding is
    // off by at most half a pixel per metre, which is 0.0127 per inch, so 0.02 covers it.
    if (trip.pixelsPerInch > 0.0) {
        ASSERT_TRUE(image->pixelsPerInch.has_value());
        // pHYs holds whole pixels per metre.
        EXPECT_NEAR(*image->pixelsPerInch, trip.pixelsPerInch, 0.02);
    }
    if (output.extension() == ".svg") {
        // Merged runs: no rectangle continues another in its row, or lies on one of the same run.
        const std::vector<SvgRectangle> rectangles = svgRectangles(output);
        EXPECT_FALSE(rectangles.empty());
        // Compares every ordered pair, so either rectangle may be the left or upper one. A
        // rectangle paired with itself passes as long as its width and height are not zero.
        for (const SvgRectangle& a : rectangles) {
            for (const SvgRectangle& b : rectangles) {
                // For example, a run from 0 with width 2 and another from 2 in the same row must
                // have been drawn as one rectangle.
                EXPECT_FALSE(a.top == b.top && a.height == b.height && a.left + a.width == b.left)
                    << "split run at " << b.left << "," << b.top;
                EXPECT_FALSE(a.left == b.left && a.width == b.width && a.top + a.height == b.top)
                    << "unmerged rows at " << b.left << "," << b.top;
            }
        }
    }
    // Nothing but the input and the image: no temporary file is left behind.
    std::vector<std::string> expectedEntries = {trip.output};
    if (trip.source == Source::file) {
        expectedEntries.push_back("message.bin");
    }
    // The lists are compared in order: message.bin is added last but sorts before stripped.png.
    std::sort(expectedEntries.begin(), expectedEntries.end());
    EXPECT_EQ(folder.entries(), expectedEntries);
}

INSTANTIATE_TEST_SUITE_P(Cases, EncodeRoundTrip, ::testing::ValuesIn(roundTrips()),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });

// The preview's half blocks, read back as a module grid (block = light), at one pixel per module.
RasterImage previewToImage(const std::string& preview) {
    // Each line of text yields two rows of modules, the upper and the lower halves of its
    // characters, so the resulting height is always even.
    std::vector<std::vector<bool>> lightRows;
    size_t start = 0;
    while (start < preview.size()) {
        const size_t end = preview.find('\n', start);
        const std::string line = preview.substr(start, end - start);
        std::vector<bool> upper;
        std::vector<bool> lower;
        for (size_t at = 0; at < line.size();) {
            // A space is one byte and stands for two dark modules.
            if (line[at] == ' ') {
                upper.push_back(false);
                lower.push_back(false);
                ++at;
                continue;
            }
            // The block characters take three bytes each in UTF-8. U+2588 is light in both halves,
            // U+2580 in the upper and U+2584 in the lower one. Other text would be misread, so the
            // stream must hold nothing but the preview.
            const std::string glyph = line.substr(at, 3);
            upper.push_back(glyph == "\u2588" || glyph == "\u2580");
            lower.push_back(glyph == "\u2588" || glyph == "\u2584");
            at += 3;
        }
        lightRows.push_back(upper);
        lightRows.push_back(lower);
        // Without the test for npos, end + 1 would wrap to 0 and the loop would start again after
        // a last line that has no newline.
        start = end == std::string::npos ? preview.size() : end + 1;
    }
    RasterImage image;
    image.width = lightRows.empty() ? 0 : static_cast<int32_t>(lightRows.front().size());
    image.height = static_cast<int32_t>(lightRows.size());
    // Everything starts light and only dark modules clear a bit. A row of 12 modules takes (12 +
    // 7) / 8 = 2 bytes, and its 4 padding bits stay 1, which counts when whole bit vectors are
    // compared.
    image.bits.assign(static_cast<size_t>((image.width + 7) / 8 * image.height), 0xFF);
    for (int32_t y = 0; y < image.height; ++y) {
        // A line shorter than the first leaves its missing modules light instead of reading past
        // its end.
        for (int32_t x = 0; x < image.width && x < static_cast<int32_t>(lightRows[y].size()); ++x) {
            if (!lightRows[y][x]) {
                // The leftmost pixel is the highest bit: x = 10 is in byte 1 of its row, with mask
                // 0x80 >> 2 = 0x20.
                image.bits[static_cast<size_t>(y * ((image.width + 7) / 8) + x / 8)] &=
                    static_cast<uint8_t>(~(0x80u >> (x % 8)));
            }
        }
    }
    return image;
}

TEST(EncodeOutput, StandardOutputCarriesTheImageAndThePreviewGoesToStandardError) {
    const std::string message = "to standard output";
    const ProcessResult run = runPmphost({"encode", "-o", "-", "--format", "pbm", "--preview", message});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ScratchFolder folder;
    std::string why;
    // readPbm takes a path, so the captured standard output is first put into a file.
    const std::optional<RasterImage> image = readPbm(folder.write("out.pbm", run.out), why);
    ASSERT_TRUE(image.has_value()) << why;
    EXPECT_TRUE(
        image->bits ==
        encodeDirectly(
            ParamRecords().addDouble("Resolution", 300.0).addDouble("Width", 0.0).addDouble("Height", 0.0),
            message)
            .bits);
    // This works only if standard error holds the preview alone; a warning there would spoil the
    // grid.
    const RasterImage preview = previewToImage(run.err);
    EXPECT_EQ(decodeImage(preview), message) << run.err;
}

TEST(EncodeOutput, PreviewAloneDrawsOneCharacterPerModuleColumn) {
    const std::string message = "preview only";
    // A large module and an odd image size: the preview still shows modules, not pixels.
    const ProcessResult run =
        runPmphost({"encode", "--preview", "--module-px", "7", "--width", "0.6", "--height", "0.5", message});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const RasterImage preview = previewToImage(run.out);
    // These are the records of paperMetaDataSet(300.0, 1). Neither the 7-pixel modules nor the
    // requested width and height appear in them, so the preview must not depend on either.
    const RasterImage direct = encodeDirectly(ParamRecords()
                                                  .addBytes("Type", "PaperMetaData")
                                                  .addDouble("Width", 0.0)
                                                  .addDouble("Height", 0.0)
                                                  .addDouble("Resolution", 300.0)
                                                  .addInt("XSymWidth", 1)
                                                  .addInt("XSymHeight", 1)
                                                  .addInt("ECC", 0),
                                              message);
    // Read back at one pixel per module, the preview is the plug-in's default image at 1-pixel modules.
    EXPECT_EQ(preview.width, direct.width);
    EXPECT_EQ(preview.height, direct.height);
    EXPECT_TRUE(preview.bits == direct.bits) << run.out;
    EXPECT_EQ(decodeImage(preview), message);
}

}  // namespace
}  // namespace clitest
