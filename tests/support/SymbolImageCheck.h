#pragma once

#include <string>

#include "corvane_pmp.h"

namespace dmxtest {

// What is wrong with the image of a successful encode, or the empty string. Checks the record
// (format 1, reserved 0, byteCount = bytes per row x height), that the bits past the width of every
// row are 1, and that the dark pixels form one Data Matrix symbol of one of the 48 sizes, of whole
// square modules, its finder edges solid on the left and bottom and alternating on the top and
// right, centred (odd leftovers to the right and bottom) with at least one module of light margin
// on every side.
std::string symbolImageFault(const ImageResultRecord& image);

}  // namespace dmxtest
