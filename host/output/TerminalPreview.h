#pragma once

#include <string>

#include "image/MonoBitmap.h"

namespace pmphost {

// The symbol drawn with Unicode half blocks, two module rows per text line, one character per
// module column, with a one-module quiet zone. Light is drawn as block and dark as blank, so the
// symbol reads the right way round on a terminal with a dark background.
std::string terminalPreview(const MonoBitmap& bitmap);

}  // namespace pmphost
