#include "output/WriterFactory.h"

#include "base/HostError.h"
#include "output/PbmWriter.h"
#include "output/StyledImageWriter.h"
#include "output/SvgWriter.h"
#if defined(PMPHOST_HAVE_PNG)
#include "output/PngWriter.h"
#endif
#if defined(PMPHOST_HAVE_CAIRO)
#include "output/VectorWriter.h"
#endif

namespace pmphost {
namespace {

std::unique_ptr<ImageWriter> makeFormatWriter(ImageFormat format, const ImageColours& colours) {
    switch (format) {
        case ImageFormat::png:
#if defined(PMPHOST_HAVE_PNG)
            return std::make_unique<PngWriter>(colours);
#else
            throw UsageError("this pmphost was built without libpng and cannot write PNG; use SVG or PBM");
#endif
        case ImageFormat::svg:
            return std::make_unique<SvgWriter>(colours);
        case ImageFormat::pbm:
            if (!colours.isBlackOnWhite()) {
                throw UsageError("PBM holds black and white only: use PNG or SVG for --fg and --bg");
            }
            return std::make_unique<PbmWriter>();
        case ImageFormat::eps:
        case ImageFormat::pdf:
#if defined(PMPHOST_HAVE_CAIRO)
            return std::make_unique<VectorWriter>(
                format == ImageFormat::eps ? VectorWriter::Kind::eps : VectorWriter::Kind::pdf, colours);
#else
            throw UsageError("this pmphost was built without cairo and cannot write EPS or PDF; use SVG");
#endif
    }
    throw UsageError("unknown image format");
}

}  // namespace

std::unique_ptr<ImageWriter> makeImageWriter(ImageFormat format, const OutputStyle& style) {
    std::unique_ptr<ImageWriter> writer = makeFormatWriter(format, style.colours);
    if (!style.reshapesImage()) {
        return writer;
    }
    return std::make_unique<StyledImageWriter>(std::move(writer), style);
}

}  // namespace pmphost
