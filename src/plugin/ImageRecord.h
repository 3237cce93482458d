#pragma once

#include "corvane_pmp.h"
#include "symbol/PmpImage.h"

namespace dmx {

// Fills the record's six fields from the image; does not give the buffer away.
void copyTo(const PmpImage& image, ImageResultRecord& record);

}  // namespace dmx
