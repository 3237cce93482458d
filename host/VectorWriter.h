#pragma once

#include "ImageColours.h"
#include "ImageWriter.h"

namespace pmphost {

// EPS or PDF through cairo: the page is the image at its resolution (a pixel is 72 / resolution
// points; 1 point without a resolution), a background rectangle in the light colour unless that
// is fully transparent, and the dark pixels as one filled path of rectangles (see darkRectangles).
class VectorWriter : public ImageWriter {
  public:
    enum class Kind { eps, pdf };

    // Throws UsageError for EPS with a colour PostScript cannot draw: it has no transparency, so
    // the dark colour must be opaque and the light one opaque or left out (fully transparent).
    VectorWriter(Kind kind, const ImageColours& colours);

    void write(const MonoBitmap& bitmap, std::optional<double> pixelsPerInch,
               std::ostream& out) const override;

  private:
    Kind kind;
    ImageColours colours;
};

}  // namespace pmphost
