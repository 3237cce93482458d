#pragma once

#include <cstdint>
#include <string>

#include "output/ImageColours.h"
#include "output/ImageWriter.h"
#include "output/PageLayout.h"

namespace pmphost {

// What the PDF and the EPS writer share: the page laid out (see layOutPage), with the message as
// text when asked, and the creation date (see documentTime). Each draws the same things in its
// own language: a background rectangle in the light colour, the dark pixels as one filled path of
// rectangles (see darkRectangles), the text in Courier below them. Nothing varies but the date,
// so the same image gives the same bytes.
class PageWriter : public ImageWriter {
  public:
    void write(const MonoBitmap& bitmap, const std::string& message, std::optional<double> pixelsPerInch,
               ByteSink& out) const final;

  protected:
    // Throws UsageError for a malformed SOURCE_DATE_EPOCH.
    PageWriter(const char* formatName, const ImageColours& colours, bool humanReadable);

    // The whole file for the page.
    virtual std::string document(const PageLayout& page, const MonoBitmap& bitmap) const = 0;

    const ImageColours colours;
    const int64_t creationTime;

  private:
    const char* formatName;
    bool humanReadable;
};

}  // namespace pmphost
