#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "abi/RequestRecords.h"
#include "base/CommandLine.h"
#include "gs1lint/Gs1Lint.h"
#include "request/LabelOptions.h"
#include "request/SymbolParameters.h"

namespace pmphost {

// The options that become generation parameters, shared by encode and batch.
struct EncodeSettings {
    bool gs1 = false;
    bool gs1Legacy = false;  // --gs1-syntax legacy: the plug-in's built-in AI table, warnings only
    bool gs1Strict = false;  // with gs1Legacy: refuse a GS1 message that the GS1 checks warn about
    // --digital-link: the element string's canonical GS1 Digital Link URI under this stem, as plain data.
    std::optional<std::string> digitalLinkStem;
    ImageParameters image;                   // --resolution, --width, --height, --module, --module-px
    std::vector<std::string> rawParameters;  // NAME:KIND=VALUE, sent exactly
    bool rawOnly = false;                    // send the raw parameters alone
    SymbolParameters symbol;                 // size, shape, encodation, ECI, Structured Append, ...
    LabelOptions label;                      // --profile, --dpi, --x-dim

    // The profile chooses the module: no option gives one.
    bool moduleFromProfile() const {
        return label.profile != nullptr && !image.moduleWidth && !image.modulePixels;
    }

    Gs1Checking gs1Checking() const {
        if (digitalLinkStem) {
            return Gs1Checking::digitalLink;
        }
        if (!gs1) {
            return Gs1Checking::off;
        }
        return !gs1Legacy ? Gs1Checking::dictionary : gs1Strict ? Gs1Checking::refuse : Gs1Checking::warn;
    }
    // Whether the plug-in is sent "gs1" 1: not for a Digital Link URI, which is plain data.
    bool gs1Mode() const { return gs1 && !digitalLinkStem; }

    // The options above, for a subcommand's option table.
    static const std::vector<OptionSpec>& options();
    // Reads them from a parsed command line; throws UsageError.
    static EncodeSettings fromCommandLine(const CommandLine& line);
};

}  // namespace pmphost
