#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "base/CommandLine.h"
#include "base/Utf8.h"

namespace pmphost {

// One generation parameter that a symbol option stands for, with the option as the user wrote it,
// so that a refusal can name it.
struct SymbolParameter {
    std::string option;                        // "--size 16x48"
    std::string name;                          // "symbolSize"
    std::variant<int32_t, std::string> value;  // Int or Bytes
};

// The options that choose the symbol rather than the image, shared by encode and batch:
//   --shape square|rectangle|any|dmre      "symbolShape" Bytes
//   --size RxC                             "symbolSize" Bytes
//   --encodation auto|minimal|ascii|...    "encodation" Bytes
//   --eci N, --utf8                        "eci" Int (N, or 26 for UTF-8)
//   --structured-append P/T/ID             "structuredAppend" Bytes
//   --reader-programming                   "readerProgramming" Int 1
//   --schemes ascii,c40,...                "encodationSchemes" Bytes
//   --min-size RxC, --max-size RxC         "symbolSizeMin", "symbolSizeMax" Bytes
//   --interleave-144 iso|compat            "interleave144" Bytes
// Each value is passed as written, in the plug-in's syntax, which pmphost takes as it is.
// Their values are checked here as far as a clear message needs; the plug-in has the last word.
struct SymbolParameters {
    std::vector<SymbolParameter> parameters;  // in the order above
    bool utf8 = false;                        // each message must be valid UTF-8

    static const std::vector<OptionSpec>& options();
    // Reads them from a parsed command line; throws UsageError. gs1: --gs1 was given.
    static SymbolParameters fromCommandLine(const CommandLine& line, bool gs1);
};

}  // namespace pmphost
