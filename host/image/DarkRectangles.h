#pragma once

#include <vector>

#include "image/MonoBitmap.h"
#include "image/SymbolGeometry.h"

namespace pmphost {

// The dark pixels as rectangles: each horizontal run of dark pixels merged with the same run on
// the rows below, so a module is one rectangle. Ordered by the row after their bottom, then from
// the left: the order in which the vector writers draw them.
std::vector<PixelBox> darkRectangles(const MonoBitmap& bitmap);

}  // namespace pmphost
