#pragma once

#include <cstdint>

#include "output/ImageColours.h"
#include "output/ImageWriter.h"

namespace pmphost {

// Encapsulated PostScript (level 2), written directly, drawing what PdfWriter draws: the bounding
// box is the page in whole points (rounded out) and exactly (%%HiResBoundingBox). Black and grays
// with setgray, CMYK colours with setcmykcolor, other colours with setrgbcolor. Only opaque colours:
// PostScript has no transparency.
class EpsWriter : public ImageWriter {
  public:
    // Throws UsageError for a colour that is not opaque, or a malformed SOURCE_DATE_EPOCH.
    EpsWriter(const ImageColours& colours, bool humanReadable);

    void write(const MonoBitmap& bitmap, const std::string& message, std::optional<double> pixelsPerInch,
               ByteSink& out) const override;

  private:
    ImageColours colours;
    bool humanReadable;
    int64_t creationTime;
};

}  // namespace pmphost
