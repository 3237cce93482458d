#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ParamRecords.h"

namespace dmxtest {

// One encode request of the fixed set that every build (native, -m32, Windows) renders to a PBM file
// and that the Linux side decodes: the five encodations, GS1, all three parameter sets, the module
// and image sizes that exercise the pixel arithmetic, and the largest symbol.
struct SymbolCase {
    std::string name;  // the image file is name + ".pbm"
    ParamRecords params;
    std::string message;
    bool gs1 = false;
};

const std::vector<SymbolCase>& symbolCases();

std::string symbolFileName(const SymbolCase& symbolCase);

// PBM (P4) is 1 = dark; the plug-in's rows are 1 = light, with the same packing.
std::vector<uint8_t> invertedPixels(const uint8_t* pixels, size_t byteCount);

}  // namespace dmxtest
