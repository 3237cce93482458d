#pragma once

#include <string>

#include "image/MonoBitmap.h"
#include "label/LabelProfiles.h"

namespace pmphost {

// pmphost encode --explain: the size of the symbol in the image and its data codewords, segment by
// segment (scheme, latches, shifts, FNC1, ECI, headers, pads), then the codewords themselves, as text. It is
// read back from the image, so it shows the symbol the plug-in made. Throws EncodeError when the
// image holds no symbol pmphost can read.
std::string explainSymbol(const MonoBitmap& image);

// The module of the symbol in the image, in pixels and in millimetres at the resolution, and the
// profile's range when there is one: "module: 4 pixels = 0.339 mm at 300 dpi (gs1-healthcare:
// 0.254 to 0.615 mm, nominal 0.300 mm)".
std::string explainModule(const MonoBitmap& image, double dotsPerInch,
                          const dmx::label::LabelProfile* profile);

}  // namespace pmphost
