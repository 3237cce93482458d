#include "output/PageWriter.h"

#include "base/HostError.h"
#include "output/DocumentDate.h"

namespace pmphost {

PageWriter::PageWriter(const char* name, const ImageColours& imageColours, bool drawsText)
    : colours(imageColours), creationTime(documentTime()), formatName(name), humanReadable(drawsText) {}

void PageWriter::write(const MonoBitmap& bitmap, const std::string& message,
                       std::optional<double> pixelsPerInch, ByteSink& out) const {
    const PageLayout page = layOutPage(bitmap, pixelsPerInch, humanReadable ? readableText(message) : U"");
    out.write(document(page, bitmap));
    if (!out.good()) {
        throw InputOutputError(std::string("cannot write the ") + formatName + " image");
    }
}

}  // namespace pmphost
