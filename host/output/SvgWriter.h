#pragma once

#include "output/ImageColours.h"
#include "output/ImageWriter.h"

namespace pmphost {

// SVG: a background rectangle in the light colour (left out when that is fully transparent) and
// the dark pixels as one path of rectangles (see darkRectangles). The view box counts pixels;
// width and height are in inches when the resolution is known. With humanReadable, the message in
// a monospace font below the image, laid out as in PDF and EPS (see layOutPage).
class SvgWriter : public ImageWriter {
  public:
    explicit SvgWriter(const ImageColours& colours = {}, bool humanReadable = false)
        : colours(colours), humanReadable(humanReadable) {}

    void write(const MonoBitmap& bitmap, const std::string& message, std::optional<double> pixelsPerInch,
               ByteSink& out) const override;

  private:
    ImageColours colours;
    bool humanReadable;
};

}  // namespace pmphost
