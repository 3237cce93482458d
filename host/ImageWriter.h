#pragma once

#include <memory>
#include <optional>
#include <ostream>

#include "ImageFormat.h"
#include "MonoBitmap.h"

namespace pmphost {

// Writes a bitmap as one image file format. pixelsPerInch, when known, sets the physical size.
class ImageWriter {
  public:
    virtual ~ImageWriter() = default;
    // Throws InputOutputError when the stream fails.
    virtual void write(const MonoBitmap& bitmap, std::optional<double> pixelsPerInch,
                       std::ostream& out) const = 0;
};

// The writer of a format; throws UsageError for a format this build cannot write.
std::unique_ptr<ImageWriter> makeImageWriter(ImageFormat format);

}  // namespace pmphost
