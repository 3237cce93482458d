#pragma once

#include "ImageWriter.h"

namespace pmphost {

// PNG through libpng: 1-bit grayscale, which is the plug-in's own bit layout (1 = white), with the
// resolution in the pHYs chunk (pixels per metre) when it is known.
class PngWriter : public ImageWriter {
  public:
    void write(const MonoBitmap& bitmap, std::optional<double> pixelsPerInch,
               std::ostream& out) const override;
};

}  // namespace pmphost
