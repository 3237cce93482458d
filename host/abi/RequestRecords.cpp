#include "abi/RequestRecords.h"

namespace pmphost {

ParameterList requestRecords(const ImageParameters& image, bool gs1,
                             const std::vector<OptionRecord>& options) {
    ParameterList list;
    if (image.modulePixels) {
        list.addBytes("Type", "PaperMetaData");
    }
    list.addDouble("Resolution", image.resolution);
    list.addDouble("Width", image.width);
    list.addDouble("Height", image.height);
    if (image.modulePixels) {
        // The plug-in reads only the module width and encodes without the other two; they are sent
        // as a host of set 0 sends them.
        list.addInt("XSymWidth", *image.modulePixels);
        list.addInt("XSymHeight", *image.modulePixels);
        list.addInt("ECC", 0);
    } else if (image.moduleWidth) {
        list.addDouble("moduleWidth", *image.moduleWidth);
    }
    if (gs1) {
        list.addInt("gs1", 1);
    }
    for (const OptionRecord& option : options) {
        if (const auto* number = std::get_if<int32_t>(&option.value)) {
            list.addInt(option.name, *number);
        } else {
            list.addBytes(option.name, std::get<std::string>(option.value));
        }
    }
    return list;
}

}  // namespace pmphost
