#pragma once

#include <optional>
#include <string>

#include "system/FilePath.h"

namespace pmphost {

enum class ImageFormat { png, svg, pbm, eps, pdf };

// "png", "svg", "pbm", "eps" or "pdf", in any letter case.
std::optional<ImageFormat> formatNamed(const std::string& name);
// The format the file name's extension names.
std::optional<ImageFormat> formatOfPath(const FilePath& path);
// The file name extension, with its dot.
std::string extensionOf(ImageFormat format);

}  // namespace pmphost
