#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SymbolImage.h"

namespace dmbind {

// The image files the bindings write, each a whole file in memory, black on white. resolution is
// pixels per inch; a PNG records it (pHYs), an SVG and a PDF take their physical size from it. SVG,
// PBM and PDF are pmphost's writers (host/output), which draw the dark pixels as rectangles, so an
// SVG or PDF scales without blur; a PDF says when it was made (SOURCE_DATE_EPOCH when set, else
// now), as pmphost's do.

// 1-bit grey PNG of every pixel.
std::vector<uint8_t> pngFile(const SymbolImage& image, double resolution);
// Binary PBM (P4) of every pixel.
std::vector<uint8_t> pbmFile(const SymbolImage& image);
// SVG: a white rectangle of the image and one path of the dark pixels, in pixel units.
std::string svgFile(const SymbolImage& image, double resolution);
// PDF 1.4, one page of the image's physical size, the dark pixels as filled rectangles.
std::vector<uint8_t> pdfFile(const SymbolImage& image, double resolution);

}  // namespace dmbind
