#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "abi/ParameterList.h"

namespace pmphost {

// The size of the image and of a module, as the parameter sets take them.
struct ImageParameters {
    double resolution = 300.0;            // pixels per unit (the unit is the inch for image files)
    double width = 0.0;                   // units; 0: the symbol with its one-module quiet zone
    double height = 0.0;                  // units, as width
    std::optional<double> moduleWidth;    // units, parameter set 1
    std::optional<int32_t> modulePixels;  // whole pixels, parameter set 0
};

// One generation parameter that a symbol option stands for: Int or Bytes, by the header's name.
struct OptionRecord {
    std::string name;                          // "symbolSize"
    std::variant<int32_t, std::string> value;  // Int or Bytes
};

// The records of one request, in the order pmphost and the bindings send them (the mapping table
// in the README):
//   default       set 1: "Resolution", "Width", "Height" Double; "moduleWidth" Double when given
//   modulePixels  set 0: "Type" Bytes "PaperMetaData"; "Resolution", "Width", "Height" Double;
//                 "XSymWidth", "XSymHeight" Int modulePixels; "ECC" Int 0
//   gs1           "gs1" Int 1
// then each option in the order given. Throws UsageError for a Bytes value longer than a record
// can say.
ParameterList requestRecords(const ImageParameters& image, bool gs1,
                             const std::vector<OptionRecord>& options);

}  // namespace pmphost
