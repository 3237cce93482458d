#include "output/WriterFactory.h"

#include <optional>
#include <string>

#include "base/HostError.h"
#include "output/EpsWriter.h"
#include "output/PbmWriter.h"
#include "output/PdfWriter.h"
#include "output/StyledImageWriter.h"
#include "output/SvgWriter.h"
#if defined(PMPHOST_HAVE_PNG)
#include "output/PngWriter.h"
#endif

namespace pmphost {
namespace {

// Why the format cannot draw what the style asks, or nothing when it can.
std::optional<std::string> unsupported(ImageFormat format, const OutputStyle& style) {
    const bool vector =
        format == ImageFormat::svg || format == ImageFormat::eps || format == ImageFormat::pdf;
    const std::string name = formatTitle(format);
    if (style.humanReadable && !vector) {
        return "--hri draws the text in SVG, PDF and EPS only; " + name + " holds the symbol alone";
    }
    if (style.colours.hasCmyk() && format != ImageFormat::eps && format != ImageFormat::pdf) {
        return "cmyk: colours are written in PDF and EPS only; " + name + " has RGB colours";
    }
    return std::nullopt;
}

std::unique_ptr<ImageWriter> makeFormatWriter(ImageFormat format, const OutputStyle& style) {
    if (const std::optional<std::string> reason = unsupported(format, style)) {
        throw UsageError(*reason);
    }
    const ImageColours& colours = style.colours;
    switch (format) {
        case ImageFormat::png:
#if defined(PMPHOST_HAVE_PNG)
            return std::make_unique<PngWriter>(colours);
#else
            throw UsageError(
                "this pmphost was built without zlib and cannot write PNG; use SVG, PBM, EPS or PDF");
#endif
        case ImageFormat::svg:
            return std::make_unique<SvgWriter>(colours, style.humanReadable);
        case ImageFormat::pbm:
            if (!colours.isBlackOnWhite()) {
                throw UsageError("PBM holds black and white only: use PNG or SVG for --fg and --bg");
            }
            return std::make_unique<PbmWriter>();
        case ImageFormat::eps:
            return std::make_unique<EpsWriter>(colours, style.humanReadable);
        case ImageFormat::pdf:
            return std::make_unique<PdfWriter>(colours, style.humanReadable);
    }
    throw UsageError("unknown image format");
}

}  // namespace

std::unique_ptr<ImageWriter> makeImageWriter(ImageFormat format, const OutputStyle& style) {
    std::unique_ptr<ImageWriter> writer = makeFormatWriter(format, style);
    if (!style.reshapesImage()) {
        return writer;
    }
    return std::make_unique<StyledImageWriter>(std::move(writer), style);
}

}  // namespace pmphost
