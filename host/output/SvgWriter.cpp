#include "output/SvgWriter.h"

#include <charconv>
#include <cmath>
#include <string>

#include "base/HostError.h"
#include "image/DarkRectangles.h"

namespace pmphost {
namespace {

// Shortest round-trip text, independent of the locale.
std::string number(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

void appendRectangle(std::string& path, const PixelBox& box) {
    const std::string width = std::to_string(box.width());
    path += 'M' + std::to_string(box.left) + ' ' + std::to_string(box.top) + 'h' + width + 'v' +
            std::to_string(box.height()) + 'h' + '-' + width + 'z';
}

// The shortest hex form: #rgb when each channel is a doubled digit (as #fff), else #rrggbb.
std::string hexColour(const Rgba& colour) {
    static const char digits[] = "0123456789abcdef";
    const uint8_t channels[] = {colour.red, colour.green, colour.blue};
    bool doubled = true;
    for (const uint8_t channel : channels) {
        doubled = doubled && channel % 17 == 0;
    }
    std::string text = "#";
    for (const uint8_t channel : channels) {
        if (!doubled) {
            text += digits[channel >> 4];
        }
        text += digits[channel & 15];
    }
    return text;
}

// fill, and fill-opacity to three decimals when the colour is not opaque.
std::string fillOf(const Rgba& colour) {
    std::string fill = "fill=\"" + hexColour(colour) + '"';
    if (!colour.isOpaque()) {
        fill += " fill-opacity=\"" + number(std::round(colour.alpha / 255.0 * 1000.0) / 1000.0) + '"';
    }
    return fill;
}

}  // namespace

void SvgWriter::write(const MonoBitmap& bitmap, std::optional<double> pixelsPerInch, ByteSink& out) const {
    const std::string width = std::to_string(bitmap.width());
    const std::string height = std::to_string(bitmap.height());
    std::string physicalWidth = width;
    std::string physicalHeight = height;
    if (isUsableResolution(pixelsPerInch)) {
        physicalWidth = number(static_cast<double>(bitmap.width()) / *pixelsPerInch) + "in";
        physicalHeight = number(static_cast<double>(bitmap.height()) / *pixelsPerInch) + "in";
    }

    std::string path;
    for (const PixelBox& rectangle : darkRectangles(bitmap)) {
        appendRectangle(path, rectangle);
    }

    out.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        physicalWidth + "\" height=\"" + physicalHeight + "\" viewBox=\"0 0 " + width + ' ' + height +
        "\" shape-rendering=\"crispEdges\">\n");
    // A transparent background is no element at all, rather than one painted invisible.
    if (!colours.light.isTransparent()) {
        out.write("<rect width=\"" + width + "\" height=\"" + height + "\" " + fillOf(colours.light) +
                  "/>\n");
    }
    out.write("<path " + fillOf(colours.dark) + " d=\"" + path + "\"/>\n</svg>\n");
    if (!out.good()) {
        throw InputOutputError("cannot write the SVG image");
    }
}

}  // namespace pmphost
