#include "request/ParameterNames.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

namespace pmphost {
namespace {

// Every host name of the plug-in's three parameter sets (paper metadata, standard, codeword counts),
// and the names of the symbol options, which every set reads.
constexpr std::array<std::string_view, 31> readNames = {
    "Symbology",
    "Type",
    "type",
    "Version",
    "Width",
    "Height",
    "Resolution",
    "nCodeWordRow",
    "nCodeWordCol",
    "XSymWidth",
    "XSymHeight",
    "ECC",
    "modelNumber",
    "gs1",
    "dataRowCount",
    "dataColumnCount",
    "moduleWidth",
    "moduleHeight",
    "errorCorrectionLevel",
    "symbolShape",
    "symbolSize",
    "encodation",
    "eci",
    "structuredAppend",
    "readerProgramming",
    "profile",
    "gs1Syntax",
    "encodationSchemes",
    "symbolSizeMin",
    "symbolSizeMax",
    "interleave144",
};

}  // namespace

bool isParameterNameRead(std::string_view name) {
    return std::find(readNames.begin(), readNames.end(), name) != readNames.end();
}

void warnOfUnreadParameters(const ParameterList& parameters, std::FILE* out) {
    std::set<std::string> warned;
    for (const GenParamRecord& record : parameters.all()) {
        const std::string name(record.name, std::find(record.name, record.name + sizeof record.name, '\0'));
        if (!isParameterNameRead(name) && warned.insert(name).second) {
            std::fprintf(
                out,
                "pmphost: warning: no parameter set reads a parameter named '%s'; the plug-in ignores it\n",
                name.c_str());
        }
    }
}

}  // namespace pmphost
