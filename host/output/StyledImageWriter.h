#pragma once

#include <memory>

#include "output/ImageWriter.h"
#include "output/OutputStyle.h"

namespace pmphost {

// Reshapes the plug-in's image before a format's writer gets it, in this order: the quiet zone
// (measured on the plug-in's symbol), the rotation, the inversion (so the new quiet zone turns
// dark too).
class StyledImageWriter : public ImageWriter {
  public:
    StyledImageWriter(std::unique_ptr<ImageWriter> formatWriter, const OutputStyle& style);

    void write(const MonoBitmap& bitmap, const std::string& message, std::optional<double> pixelsPerInch,
               ByteSink& out) const override;

  private:
    std::unique_ptr<ImageWriter> formatWriter;
    OutputStyle style;
};

}  // namespace pmphost
