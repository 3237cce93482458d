#include "request/LabelOptions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/ChoiceList.h"
#include "base/HostError.h"
#include "base/NumberParsing.h"

namespace pmphost {
namespace {

using dmx::label::labelProfiles;

// Far beyond any printer; the search for a working resolution stops there.
constexpr int32_t highestSearchedDpi = 10000;

}  // namespace

const std::vector<OptionSpec>& LabelOptions::options() {
    static const std::vector<OptionSpec> accepted = {
        {0, "profile", true}, {0, "dpi", true}, {0, "x-dim", true}};
    return accepted;
}

std::string profileChoices() {
    std::vector<std::string> names;
    for (const auto& profile : labelProfiles) {
        names.emplace_back(profile.name);
    }
    return choiceList(names);
}

double parseLengthInInches(const std::string& text, const std::string& what) {
    const std::pair<const char*, double> units[] = {
        {"mm", 1.0 / dmx::label::millimetresPerInch}, {"mil", 0.001}, {"in", 1.0}};
    for (const auto& [unit, inches] : units) {
        const std::string suffix(unit);
        if (text.size() > suffix.size() &&
            text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0) {
            const double value = parseReal(text.substr(0, text.size() - suffix.size()), false, what);
            if (!(value > 0.0)) {
                throw UsageError("invalid " + what + " '" + text + "': it must be more than 0");
            }
            return value * inches;
        }
    }
    throw UsageError("invalid " + what + " '" + text +
                     "': give a number and its unit, mm, in or mil (0.5mm)");
}

LabelOptions LabelOptions::fromCommandLine(const CommandLine& line, double resolution) {
    LabelOptions label;
    if (auto name = line.value("profile")) {
        label.profile = dmx::label::findLabelProfile(*name);
        if (label.profile == nullptr) {
            throw UsageError("unknown profile '" + *name + "': use " + profileChoices());
        }
    }
    if (auto text = line.value("dpi")) {
        if (line.has("resolution")) {
            throw UsageError("--dpi and --resolution both set the resolution; give one of them");
        }
        label.dotsPerInch = parseReal(*text, false, "dpi");
        resolution = *label.dotsPerInch;
    }
    if (auto text = line.value("x-dim")) {
        if (line.has("module") || line.has("module-px")) {
            throw UsageError("--x-dim sets the module; give it, --module or --module-px");
        }
        const double dots = std::round(parseLengthInInches(*text, "--x-dim") * resolution);
        if (!(dots >= 1.0) || dots > 1e6) {
            throw UsageError("--x-dim " + *text + " is not a whole number of dots from 1 at " +
                             std::to_string(static_cast<int64_t>(resolution)) + " dpi");
        }
        label.moduleDots = static_cast<int32_t>(dots);
    }
    return label;
}

NearestResolutions nearestWorkingResolutions(const dmx::label::LabelProfile& profile, double dotsPerInch) {
    NearestResolutions nearest;
    const auto works = [&profile](int32_t dpi) { return dmx::label::moduleDots(profile.x, dpi).has_value(); };
    const double start = std::clamp(dotsPerInch, 1.0, static_cast<double>(highestSearchedDpi));
    for (auto dpi = static_cast<int32_t>(std::ceil(start)) - 1; dpi >= 1 && !nearest.below; --dpi) {
        if (dpi < dotsPerInch && works(dpi)) {
            nearest.below = dpi;
        }
    }
    for (auto dpi = static_cast<int32_t>(std::floor(start)) + 1; dpi <= highestSearchedDpi && !nearest.above;
         ++dpi) {
        if (works(dpi)) {
            nearest.above = dpi;
        }
    }
    return nearest;
}

}  // namespace pmphost
