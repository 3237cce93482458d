#pragma once

#include "output/ImageColours.h"
#include "output/ImageWriter.h"

namespace pmphost {

// EPS or PDF through cairo: the page is the image at its resolution (a pixel is 72 / resolution
// points; 1 point without a resolution), a background rectangle in the light colour unless that
// is fully transparent, and the dark pixels as one filled path of rectangles (see darkRectangles).
class VectorWriter : public ImageWriter {
  public:
    enum class Kind { eps, pdf };

    // Throws UsageError for EPS with a colour that is not opaque: PostScript has no transparency,
    // and leaving a transparent background out would shrink cairo's EPS bounding box (the extent
    // of what is drawn) to the dark modules, losing the quiet zone.
    VectorWriter(Kind kind, const ImageColours& colours);

    void write(const MonoBitmap& bitmap, std::optional<double> pixelsPerInch, ByteSink& out) const override;

  private:
    Kind kind;
    ImageColours colours;
};

}  // namespace pmphost
