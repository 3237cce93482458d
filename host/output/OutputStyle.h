#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "base/CommandLine.h"
#include "output/ImageColours.h"

namespace pmphost {

// How pmphost draws the plug-in's image into the file, shared by encode and batch. The defaults
// leave the image exactly as the plug-in made it.
struct OutputStyle {
    ImageColours colours;
    std::optional<size_t> quietZoneModules;  // the light margin around the symbol, in modules
    unsigned rotation = 0;                   // degrees clockwise: 0, 90, 180 or 270
    bool invert = false;                     // light modules on a dark ground
    bool humanReadable = false;              // the message as text under the symbol (vector formats)

    // True when the pixels themselves change (margin, rotation, inversion), not only the colours.
    bool reshapesImage() const { return quietZoneModules || rotation != 0 || invert; }

    // The options above, for a subcommand's option table.
    static const std::vector<OptionSpec>& options();
    // Reads them from a parsed command line; throws UsageError.
    static OutputStyle fromCommandLine(const CommandLine& line);
};

}  // namespace pmphost
