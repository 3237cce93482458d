#pragma once

#include <string>

#include "image/MonoBitmap.h"

namespace pmphost {

// pmphost encode --explain: the size of the symbol in the image and its data codewords, segment by
// segment (scheme, latches, shifts, FNC1, ECI, headers, pads), then the codewords themselves, as text. It is
// read back from the image, so it shows the symbol the plug-in made. Throws EncodeError when the
// image holds no symbol pmphost can read.
std::string explainSymbol(const MonoBitmap& image);

}  // namespace pmphost
