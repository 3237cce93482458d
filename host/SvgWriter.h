#pragma once

#include "ImageWriter.h"

namespace pmphost {

// SVG: a light background and the dark pixels as one path of rectangles, each a horizontal run
// of dark pixels merged with the same run on the rows below, so a module is one rectangle. The
// view box counts pixels; width and height are in inches when the resolution is known.
class SvgWriter : public ImageWriter {
  public:
    void write(const MonoBitmap& bitmap, std::optional<double> pixelsPerInch,
               std::ostream& out) const override;
};

}  // namespace pmphost
