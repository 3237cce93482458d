#pragma once

#include <memory>

#include "output/ImageFormat.h"
#include "output/ImageWriter.h"
#include "output/OutputStyle.h"

namespace pmphost {

// The writer of a format, drawing in the style's colours and shape; throws UsageError for a
// format this build cannot write or colours the format cannot hold.
std::unique_ptr<ImageWriter> makeImageWriter(ImageFormat format, const OutputStyle& style = {});

}  // namespace pmphost
