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
// The format's name in messages: "PNG".
std::string formatTitle(ImageFormat format);
// The file name extension, with its dot.
std::string extensionOf(ImageFormat format);
// The formats as a choice in a message: "png, svg, pbm, eps or pdf"; as extensions, and with one
// more choice after them: ".png, .svg, .pbm, .eps, .pdf or --format".
std::string formatChoices(bool asExtensions = false, const std::string& orElse = "");
// text with each "{formats}" replaced by formatChoices(), so that every help lists the formats
// of the one table.
std::string withFormatChoices(std::string text);

}  // namespace pmphost
