#include "output/ImageWriter.h"

#include <cmath>

namespace pmphost {

bool isUsableResolution(std::optional<double> pixelsPerInch) {
    return pixelsPerInch && std::isfinite(*pixelsPerInch) && *pixelsPerInch > 0.0;
}

}  // namespace pmphost
