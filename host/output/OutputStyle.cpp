#include "output/OutputStyle.h"

#include "base/HostError.h"
#include "base/NumberParsing.h"

namespace pmphost {
namespace {

// Far beyond what any reader asks for (ISO/IEC 16022 wants one module), small enough that the
// margin stays a sane image size.
constexpr int64_t maximumQuietZone = 1000;

}  // namespace

const std::vector<OptionSpec>& OutputStyle::options() {
    static const std::vector<OptionSpec> accepted = {{0, "fg", true},         {0, "bg", true},
                                                     {0, "quiet-zone", true}, {0, "rotate", true},
                                                     {0, "invert", false},    {0, "hri", false}};
    return accepted;
}

OutputStyle OutputStyle::fromCommandLine(const CommandLine& line) {
    OutputStyle style;
    if (auto text = line.value("fg")) {
        const ColourOption colour = parseColourOption(*text, "foreground colour");
        style.colours.dark = colour.rgba;
        style.colours.darkCmyk = colour.cmyk;
    }
    if (auto text = line.value("bg")) {
        const ColourOption colour = parseColourOption(*text, "background colour");
        style.colours.light = colour.rgba;
        style.colours.lightCmyk = colour.cmyk;
    }
    style.humanReadable = line.has("hri");
    if (auto text = line.value("quiet-zone")) {
        style.quietZoneModules = static_cast<size_t>(parseInteger(*text, 0, maximumQuietZone, "quiet zone"));
        for (const char* sizing : {"width", "height"}) {
            if (line.has(sizing)) {
                throw UsageError(std::string("--quiet-zone sets the image size around the symbol; --") +
                                 sizing + " would be ignored");
            }
        }
    }
    if (auto text = line.value("rotate")) {
        const int64_t degrees = parseInteger(*text, 0, 270, "rotation");
        if (degrees % 90 != 0) {
            throw UsageError("invalid rotation '" + *text + "': expected 0, 90, 180 or 270");
        }
        style.rotation = static_cast<unsigned>(degrees);
    }
    style.invert = line.has("invert");
    return style;
}

}  // namespace pmphost
