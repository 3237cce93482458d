#include "output/StyledImageWriter.h"

#include <utility>

#include "image/BitmapTransforms.h"

namespace pmphost {

StyledImageWriter::StyledImageWriter(std::unique_ptr<ImageWriter> writer, const OutputStyle& outputStyle)
    : formatWriter(std::move(writer)), style(outputStyle) {}

void StyledImageWriter::write(const MonoBitmap& bitmap, const std::string& message,
                              std::optional<double> pixelsPerInch, ByteSink& out) const {
    std::optional<OwnedBitmap> reshaped;
    const auto current = [&] { return reshaped ? reshaped->view() : bitmap; };
    if (style.quietZoneModules) {
        reshaped = withQuietZone(current(), *style.quietZoneModules);
    }
    if (style.rotation != 0) {
        reshaped = rotatedClockwise(current(), style.rotation);
    }
    if (style.invert) {
        reshaped = inverted(current());
    }
    formatWriter->write(current(), message, pixelsPerInch, out);
}

}  // namespace pmphost
