#include "output/ImageWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pmphost {

bool isUsableResolution(std::optional<double> pixelsPerInch) {
    return pixelsPerInch && std::isfinite(*pixelsPerInch) && *pixelsPerInch > 0.0;
}

uint32_t pixelsPerMetre(double pixelsPerInch) {
    const double perMetre = std::round(pixelsPerInch / 0.0254);
    return static_cast<uint32_t>(
        std::min(perMetre, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

}  // namespace pmphost
