#pragma once

#include <string>

#include "output/PageWriter.h"

namespace pmphost {

// Encapsulated PostScript (level 2), written directly (see PageWriter): the bounding box is the
// page in whole points, rounded out, and exactly (%%HiResBoundingBox). Black and grays with
// setgray, CMYK colours with setcmykcolor, other colours with setrgbcolor. Only opaque colours:
// PostScript has no transparency.
class EpsWriter : public PageWriter {
  public:
    // Throws UsageError for a colour that is not opaque, or a malformed SOURCE_DATE_EPOCH.
    EpsWriter(const ImageColours& colours, bool humanReadable);

  private:
    std::string document(const PageLayout& page, const MonoBitmap& bitmap) const override;
};

}  // namespace pmphost
