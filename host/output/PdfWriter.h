#pragma once

#include <string>

#include "output/PageWriter.h"

namespace pmphost {

// PDF 1.4, written directly (see PageWriter): one page of the image's size at its resolution.
// Black and grays in DeviceGray, CMYK colours in DeviceCMYK, other colours in DeviceRGB; a colour
// that is not opaque through its fill alpha.
class PdfWriter : public PageWriter {
  public:
    PdfWriter(const ImageColours& colours, bool humanReadable) : PageWriter("PDF", colours, humanReadable) {}

  private:
    std::string document(const PageLayout& page, const MonoBitmap& bitmap) const override;
};

}  // namespace pmphost
