#include "request/EncodeSettings.h"

#include <limits>

#include "base/HostError.h"
#include "base/NumberParsing.h"
#include "gs1/DigitalLink.h"
#include "iso16022/OptionValues.h"

namespace pmphost {
namespace {

// --dpi is the resolution, --x-dim the module width in units of it; a GS1 element-string profile
// takes its data in GS1 mode, an HIBC or IFA one without it.
void applyLabelOptions(LabelOptions label, EncodeSettings& settings) {
    if (label.dotsPerInch) {
        settings.image.resolution = *label.dotsPerInch;
    }
    if (label.moduleDots) {
        settings.image.moduleWidth = *label.moduleDots / settings.image.resolution;
    }
    if (const auto* profile = label.profile) {
        using dmx::label::LabelData;
        if (profile->data == LabelData::Gs1ElementString) {
            settings.gs1 = true;
        } else if (settings.gs1 && (profile->data == LabelData::Hibc || profile->data == LabelData::IfaPpn)) {
            throw UsageError("--profile " + std::string(profile->name) +
                             " takes no GS1 element string: leave out --gs1");
        }
    }
    settings.label = label;
}

}  // namespace

const std::vector<OptionSpec>& EncodeSettings::options() {
    static const std::vector<OptionSpec> accepted = {
        {0, "gs1", false},        {0, "gs1-strict", false},
        {0, "gs1-syntax", true},  {0, "digital-link", false, true},
        {0, "resolution", true},  {0, "width", true},
        {0, "height", true},      {0, "module", true},
        {0, "module-px", true},   {0, "param", true},
        {0, "raw-params", false},
    };
    static const std::vector<OptionSpec> withSymbolOptions = [] {
        std::vector<OptionSpec> all = accepted;
        all.insert(all.end(), SymbolParameters::options().begin(), SymbolParameters::options().end());
        all.insert(all.end(), LabelOptions::options().begin(), LabelOptions::options().end());
        return all;
    }();
    return withSymbolOptions;
}

EncodeSettings EncodeSettings::fromCommandLine(const CommandLine& line) {
    EncodeSettings settings;
    settings.gs1 = line.has("gs1");
    settings.gs1Strict = line.has("gs1-strict");
    if (auto text = line.value("resolution")) {
        settings.image.resolution = parseReal(*text, false, "resolution");
    }
    // A profile may imply --gs1, which the GS1 options below then need.
    applyLabelOptions(LabelOptions::fromCommandLine(line, settings.image.resolution), settings);
    if (settings.gs1Strict && !settings.gs1) {
        throw UsageError("--gs1-strict checks GS1 element strings: give --gs1 too");
    }
    if (const auto syntax = line.value("gs1-syntax")) {
        // pmphost's default, the dictionary, named first.
        const std::string dictionary(dmx::values::gs1Syntaxes[dmx::values::dictionaryGs1Syntax]);
        const std::string legacy(dmx::values::gs1Syntaxes[dmx::values::legacyGs1Syntax]);
        if (*syntax != dictionary && *syntax != legacy) {
            throw UsageError("--gs1-syntax is " + dictionary + " or " + legacy + ", not '" + *syntax + "'");
        }
        if (!settings.gs1) {
            throw UsageError("--gs1-syntax says how GS1 element strings are checked: give --gs1 too");
        }
        settings.gs1Legacy = *syntax == legacy;
    }
    if (const auto stem = line.value("digital-link")) {
        if (settings.gs1Legacy) {
            throw UsageError(
                "--digital-link reads the element string by the GS1 Barcode Syntax Dictionary, "
                "not with --gs1-syntax legacy");
        }
        settings.digitalLinkStem = stem->empty() ? std::string(dmx::gs1::defaultDigitalLinkStem) : *stem;
        if (!settings.digitalLinkStem->starts_with("http://") &&
            !settings.digitalLinkStem->starts_with("https://")) {
            throw UsageError("--digital-link=STEM: the stem is an http:// or https:// URI, not '" + *stem +
                             "'");
        }
    }
    if (auto text = line.value("width")) {
        settings.image.width = parseReal(*text, false, "width");
    }
    if (auto text = line.value("height")) {
        settings.image.height = parseReal(*text, false, "height");
    }
    if (auto text = line.value("module")) {
        settings.image.moduleWidth = parseReal(*text, false, "module width");
    }
    if (auto text = line.value("module-px")) {
        // A module is at least one pixel: a smaller one is a usage error here, not a failure of
        // every message at the plug-in.
        settings.image.modulePixels = static_cast<int32_t>(
            parseInteger(*text, 1, std::numeric_limits<int32_t>::max(), "module size in pixels"));
    }
    if (settings.image.moduleWidth && settings.image.modulePixels) {
        throw UsageError("--module and --module-px choose different parameter sets; give one of them");
    }
    settings.symbol = SymbolParameters::fromCommandLine(line, settings.gs1Mode());
    settings.rawParameters = line.values("param");
    settings.rawOnly = line.has("raw-params");
    if (settings.rawOnly) {
        for (const char* mapped :
             {"gs1", "resolution", "width", "height", "module", "module-px", "profile", "dpi", "x-dim"}) {
            if (line.has(mapped)) {
                throw UsageError(std::string("--raw-params sends only the --param records; --") + mapped +
                                 " would be ignored");
            }
        }
        if (!settings.symbol.parameters.empty()) {
            throw UsageError("--raw-params sends only the --param records; " +
                             settings.symbol.parameters.front().option + " would be ignored");
        }
    }
    return settings;
}

}  // namespace pmphost
