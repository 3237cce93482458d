#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SymbolImage.h"

namespace dmbind {

// The image files the bindings write, each a whole file in memory, black on white. resolution is
// pixels per inch; a PNG records it (pHYs), an SVG and a PDF take their physical size from it, and
// a resolution below 1 or not finite writes them at 1 pixel per unit (SVG) or 72 per inch (PDF).
// They draw the symbol's modules, so an SVG or PDF scales without blur.

// 1-bit grey PNG of every pixel.
std::vector<uint8_t> pngFile(const SymbolImage& image, double resolution);
// Binary PBM (P4) of every pixel.
std::vector<uint8_t> pbmFile(const SymbolImage& image);
// SVG: a white rectangle of the image and one path of the dark modules, in pixel units.
std::string svgFile(const SymbolImage& image, double resolution);
// PDF 1.4, one page of the image's physical size, the dark modules as filled rectangles; the same
// bytes for the same image (no dates, no identifiers).
std::vector<uint8_t> pdfFile(const SymbolImage& image, double resolution);

}  // namespace dmbind
