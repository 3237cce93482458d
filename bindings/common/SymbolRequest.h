#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "abi/RequestRecords.h"

namespace dmbind {

// What a binding's caller asks for, in the plug-in's own terms. Absent options are not sent, so a
// request that names none of them gets the plug-in's default symbol.
struct SymbolRequest {
    bool gs1 = false;
    std::optional<std::string> profile;            // "profile"
    std::optional<std::string> gs1Syntax;          // "gs1Syntax"
    std::optional<std::string> shape;              // "symbolShape"
    std::optional<std::string> size;               // "symbolSize", "RxC"
    std::optional<std::string> encodation;         // "encodation"
    std::optional<int32_t> eci;                    // "eci"
    std::optional<std::string> structuredAppend;   // "structuredAppend", "P/T/ID"
    bool readerProgramming = false;                // "readerProgramming" 1
    std::optional<std::string> encodationSchemes;  // "encodationSchemes", "c40,base256"
    std::optional<std::string> sizeMin;            // "symbolSizeMin", "RxC"
    std::optional<std::string> sizeMax;            // "symbolSizeMax", "RxC"
    std::optional<std::string> interleave144;      // "interleave144"
    pmphost::ImageParameters image;
};

// The generation parameter records of a request, as pmphost maps its own options
// (pmphost::requestRecords): the image parameter set, "gs1", then the options in the order above.
pmphost::ParameterList generationParameters(const SymbolRequest& request);

}  // namespace dmbind
