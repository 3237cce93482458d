#include "request/EncodeSettings.h"

#include <limits>

#include "base/HostError.h"
#include "base/NumberParsing.h"

namespace pmphost {

const std::vector<OptionSpec>& EncodeSettings::options() {
    static const std::vector<OptionSpec> accepted = {
        {0, "gs1", false},      {0, "gs1-strict", false}, {0, "resolution", true},
        {0, "width", true},     {0, "height", true},      {0, "module", true},
        {0, "module-px", true}, {0, "param", true},       {0, "raw-params", false},
    };
    static const std::vector<OptionSpec> withSymbolOptions = [] {
        std::vector<OptionSpec> all = accepted;
        all.insert(all.end(), SymbolParameters::options().begin(), SymbolParameters::options().end());
        return all;
    }();
    return withSymbolOptions;
}

EncodeSettings EncodeSettings::fromCommandLine(const CommandLine& line) {
    EncodeSettings settings;
    settings.gs1 = line.has("gs1");
    settings.gs1Strict = line.has("gs1-strict");
    if (settings.gs1Strict && !settings.gs1) {
        throw UsageError("--gs1-strict checks GS1 element strings: give --gs1 too");
    }
    if (auto text = line.value("resolution")) {
        settings.resolution = parseReal(*text, false, "resolution");
    }
    if (auto text = line.value("width")) {
        settings.width = parseReal(*text, false, "width");
    }
    if (auto text = line.value("height")) {
        settings.height = parseReal(*text, false, "height");
    }
    if (auto text = line.value("module")) {
        settings.moduleWidth = parseReal(*text, false, "module width");
    }
    if (auto text = line.value("module-px")) {
        settings.modulePixels =
            static_cast<int32_t>(parseInteger(*text, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max(), "module size in pixels"));
    }
    if (settings.moduleWidth && settings.modulePixels) {
        throw UsageError("--module and --module-px choose different parameter sets; give one of them");
    }
    settings.symbol = SymbolParameters::fromCommandLine(line, settings.gs1);
    settings.rawParameters = line.values("param");
    settings.rawOnly = line.has("raw-params");
    if (settings.rawOnly) {
        for (const char* mapped : {"gs1", "resolution", "width", "height", "module", "module-px"}) {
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
