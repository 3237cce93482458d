#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "image/MonoBitmap.h"
#include "system/ByteSink.h"

namespace pmphost {

// Writes a bitmap as one image file format. message is what the bitmap encodes (written as text
// by the writers asked to draw it); pixelsPerInch, when known, sets the physical size.
class ImageWriter {
  public:
    virtual ~ImageWriter() = default;
    // Throws InputOutputError when the sink fails.
    virtual void write(const MonoBitmap& bitmap, const std::string& message,
                       std::optional<double> pixelsPerInch, ByteSink& out) const = 0;
};

// A resolution the writers can give a physical size by: finite and above zero.
bool isUsableResolution(std::optional<double> pixelsPerInch);

// A usable resolution as a PNG records it (pHYs): whole pixels per metre, at most 2^31 - 1.
uint32_t pixelsPerMetre(double pixelsPerInch);

}  // namespace pmphost
