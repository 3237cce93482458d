#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ParamRecords.h"

namespace dmxtest {

// One encode request of the fixed set that every build (native, -m32, Windows) renders to a PBM file
// and that the Linux side decodes: the five encodations, GS1, all three parameter sets, the module
// and image sizes that exercise the pixel arithmetic, the largest symbol, and the symbol options
// (a rectangle, a DMRE size, EDIFACT and minimal encodation).
struct SymbolCase {
    std::string name;  // the image file is name + ".pbm"
    ParamRecords params;
    std::string message;
    // For a GS1 element string, what a reader reports: the data without parentheses, FNC1 after a
    // variable-length field as byte 29, the leading FNC1 omitted. Empty otherwise.
    std::string gs1Decoded = {};
    // zxing-cpp 1.4 cannot read the 144 x 144 interleaving; libdmtx 0.7.7 knows no DMRE size.
    bool zxingReads = true;
    bool dmtxReads = true;
};

const std::vector<SymbolCase>& symbolCases();

std::string symbolFileName(const SymbolCase& symbolCase);

// PBM (P4) is 1 = dark; the plug-in's rows are 1 = light, with the same packing.
std::vector<uint8_t> invertedPixels(const uint8_t* pixels, size_t byteCount);

}  // namespace dmxtest
