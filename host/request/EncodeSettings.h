#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/CommandLine.h"
#include "gs1lint/Gs1Lint.h"
#include "request/SymbolParameters.h"

namespace pmphost {

// The options that become generation parameters, shared by encode and batch.
struct EncodeSettings {
    bool gs1 = false;
    bool gs1Strict = false;     // refuse a GS1 message that the GS1 checks warn about
    double resolution = 300.0;  // pixels per unit (the unit is the inch for the image files)
    double width = 0.0;         // units; 0: the symbol with its one-module quiet zone
    double height = 0.0;
    std::optional<double> moduleWidth;       // units, parameter set 1
    std::optional<int32_t> modulePixels;     // whole pixels, parameter set 0
    std::vector<std::string> rawParameters;  // NAME:KIND=VALUE, sent exactly
    bool rawOnly = false;                    // send the raw parameters alone
    SymbolParameters symbol;                 // size, shape, encodation, ECI, Structured Append, ...

    Gs1Checking gs1Checking() const {
        return !gs1 ? Gs1Checking::off : gs1Strict ? Gs1Checking::refuse : Gs1Checking::warn;
    }

    // The options above, for a subcommand's option table.
    static const std::vector<OptionSpec>& options();
    // Reads them from a parsed command line; throws UsageError.
    static EncodeSettings fromCommandLine(const CommandLine& line);
};

}  // namespace pmphost
