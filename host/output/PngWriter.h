#pragma once

#include "output/ImageColours.h"
#include "output/ImageWriter.h"

namespace pmphost {

// PNG, its chunks written here and its rows compressed by zlib, with the resolution in the pHYs chunk
// (pixels per metre) when it is known.
// Black on white is 1-bit grayscale, which is the plug-in's own bit layout (1 = white); other
// colours are a 1-bit palette of the same layout (entry 0 dark, 1 light), with their opacities in
// a tRNS chunk when either is not opaque.
class PngWriter : public ImageWriter {
  public:
    explicit PngWriter(const ImageColours& colours = {}) : colours(colours) {}

    void write(const MonoBitmap& bitmap, const std::string& message, std::optional<double> pixelsPerInch,
               ByteSink& out) const override;

  private:
    ImageColours colours;
};

}  // namespace pmphost
