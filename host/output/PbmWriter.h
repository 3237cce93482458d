#pragma once

#include "output/ImageWriter.h"

namespace pmphost {

// Netpbm P4: one bit per pixel as the plug-in makes it, but with 1 = black.
class PbmWriter : public ImageWriter {
  public:
    void write(const MonoBitmap& bitmap, const std::string& message, std::optional<double> pixelsPerInch,
               ByteSink& out) const override;
};

}  // namespace pmphost
