#pragma once

#include <ostream>

#include "MonoBitmap.h"

namespace pmphost {

// pmphost encode --explain: the size of the symbol in the image and its data codewords, segment by
// segment (scheme, latches, shifts, FNC1, ECI, headers, pads), then the codewords themselves. It is
// read back from the image, so it shows the symbol the plug-in made. Throws EncodeError when the
// image holds no symbol pmphost can read.
void explainSymbol(const MonoBitmap& image, std::ostream& out);

}  // namespace pmphost
