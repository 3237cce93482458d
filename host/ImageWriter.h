#pragma once

#include <memory>
#include <optional>

#include "ByteSink.h"
#include "ImageFormat.h"
#include "MonoBitmap.h"
#include "OutputStyle.h"

namespace pmphost {

// Writes a bitmap as one image file format. pixelsPerInch, when known, sets the physical size.
class ImageWriter {
  public:
    virtual ~ImageWriter() = default;
    // Throws InputOutputError when the sink fails.
    virtual void write(const MonoBitmap& bitmap, std::optional<double> pixelsPerInch,
                       ByteSink& out) const = 0;
};

// A resolution the writers can give a physical size by: finite and above zero.
bool isUsableResolution(std::optional<double> pixelsPerInch);

// The writer of a format, drawing in the style's colours and shape; throws UsageError for a
// format this build cannot write or colours the format cannot hold.
std::unique_ptr<ImageWriter> makeImageWriter(ImageFormat format, const OutputStyle& style = {});

}  // namespace pmphost
