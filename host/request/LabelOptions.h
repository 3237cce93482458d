#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/CommandLine.h"
#include "label/LabelProfiles.h"

namespace pmphost {

// The options of a label made for its application, shared by encode and batch:
//   --profile NAME    "profile" Bytes NAME; the GS1 element-string profiles imply --gs1
//   --dpi N           the printer's resolution, pixels per inch: "Resolution" N
//   --x-dim LENGTH    the module as the whole number of dots nearest LENGTH (mm, in or mil):
//                     "moduleWidth" dots / N
struct LabelOptions {
    const dmx::label::LabelProfile* profile = nullptr;
    std::optional<double> dotsPerInch;
    // The module --x-dim chose, in whole dots.
    std::optional<int32_t> moduleDots;

    static const std::vector<OptionSpec>& options();
    // Reads them; throws UsageError. resolution is the one --resolution or the default gives.
    static LabelOptions fromCommandLine(const CommandLine& line, double resolution);
};

// The profiles' names, as a usage message lists them.
std::string profileChoices();

// "0.5mm", "0.02in", "20mil": the length in inches. Throws UsageError naming what.
double parseLengthInInches(const std::string& text, const std::string& what);

// The integer resolutions nearest to dotsPerInch, below and above it, at which the profile finds
// a whole number of dots in its range (within a search of a few thousand dpi; nothing where none).
struct NearestResolutions {
    std::optional<int32_t> below;
    std::optional<int32_t> above;
};
NearestResolutions nearestWorkingResolutions(const dmx::label::LabelProfile& profile, double dotsPerInch);

}  // namespace pmphost
