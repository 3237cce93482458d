#pragma once

#include <cstdint>

#include "output/ImageColours.h"
#include "output/ImageWriter.h"

namespace pmphost {

// PDF 1.4, written directly: one page of the image's size at its resolution (see layOutPage), a
// background rectangle in the light colour unless that is fully transparent, the dark pixels as
// one filled path of rectangles (see darkRectangles) and, when asked, the message in Courier
// below them. Black and grays in DeviceGray, CMYK colours in DeviceCMYK, other colours in
// DeviceRGB; a colour that is not opaque through its fill alpha. Nothing varies but the
// creation date (see documentTime), so the same image gives the same bytes.
class PdfWriter : public ImageWriter {
  public:
    // Throws UsageError for a malformed SOURCE_DATE_EPOCH.
    PdfWriter(const ImageColours& colours, bool humanReadable);

    void write(const MonoBitmap& bitmap, const std::string& message, std::optional<double> pixelsPerInch,
               ByteSink& out) const override;

  private:
    ImageColours colours;
    bool humanReadable;
    int64_t creationTime;
};

}  // namespace pmphost
