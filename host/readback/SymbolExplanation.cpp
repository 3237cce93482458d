#include "readback/SymbolExplanation.h"

#include <cstdio>
#include <string>

#include "image/SymbolGeometry.h"
#include "readback/DataCodewordReader.h"
#include "readback/SymbolReader.h"

namespace pmphost {
namespace {

constexpr size_t codewordsPerLine = 16;

std::string range(const CodewordSegment& segment) {
    // Positions from 1, as the standard counts them.
    const std::string first = std::to_string(segment.first + 1);
    return segment.count <= 1 ? first : first + "-" + std::to_string(segment.first + segment.count);
}

}  // namespace

std::string explainSymbol(const MonoBitmap& image) {
    const SymbolCodewords symbol = readSymbol(image);
    const std::vector<CodewordSegment> segments = readDataCodewords(symbol.data);
    size_t padding = 0;
    for (const CodewordSegment& segment : segments) {
        padding += segment.padding ? segment.count : 0;
    }
    std::string out = "symbol " + std::to_string(symbol.rows) + " x " + std::to_string(symbol.cols) + ": " +
                      std::to_string(symbol.data.size()) + " data codewords (the message " +
                      std::to_string(symbol.data.size() - padding) + ", padding " + std::to_string(padding) +
                      ") and " + std::to_string(symbol.errorCorrection.size()) +
                      " error correction codewords\n";
    out += "segments (codeword positions from 1):\n";
    for (const CodewordSegment& segment : segments) {
        char line[32];
        std::snprintf(line, sizeof line, "  %-10s %-9s ", range(segment).c_str(), schemeName(segment.scheme));
        out += line + segment.meaning + '\n';
    }
    out += "data codewords:";
    for (size_t at = 0; at < symbol.data.size(); ++at) {
        char value[32];
        if (at % codewordsPerLine == 0) {
            std::snprintf(value, sizeof value, "\n  %5zu:", at + 1);
            out += value;
        }
        std::snprintf(value, sizeof value, " %3u", static_cast<unsigned>(symbol.data[at]));
        out += value;
    }
    out += '\n';
    return out;
}

std::string explainModule(const MonoBitmap& image, double dotsPerInch,
                          const dmx::label::LabelProfile* profile) {
    const PixelBox symbol = darkBox(image);
    const size_t pixels = symbol.isEmpty() ? 0 : moduleSize(image, symbol);
    char line[160];
    std::snprintf(line, sizeof line, "module: %zu pixels = %.3f mm at %g dpi", pixels,
                  dmx::label::moduleMillimetres(static_cast<int32_t>(pixels), dotsPerInch), dotsPerInch);
    std::string out = line;
    if (profile != nullptr) {
        std::snprintf(line, sizeof line, " (%.*s: %.3f to %.3f mm", static_cast<int>(profile->name.size()),
                      profile->name.data(), profile->x.minimum, profile->x.maximum);
        out += line;
        if (profile->x.nominal > 0.0) {
            std::snprintf(line, sizeof line, ", nominal %.3f mm", profile->x.nominal);
            out += line;
        }
        out += ")";
    }
    return out + "\n";
}

}  // namespace pmphost
