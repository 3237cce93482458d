#pragma once

#include <ostream>

#include "MonoBitmap.h"

namespace pmphost {

// Draws the symbol with Unicode half blocks, two module rows per text line, one character per
// module column, with a one-module quiet zone. Light is drawn as block and dark as blank, so the
// symbol reads the right way round on a terminal with a dark background.
void drawTerminalPreview(const MonoBitmap& bitmap, std::ostream& out);

}  // namespace pmphost
