#include "output/SvgWriter.h"

#include <charconv>
#include <cmath>
#include <string>

#include "base/HostError.h"
#include "image/DarkRectangles.h"
#include "output/PageLayout.h"

namespace pmphost {
namespace {

// Shortest round-trip text, independent of the locale.
std::string number(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// To three decimals: an opacity, or a coordinate of the text (a thousandth of a pixel).
std::string rounded(double value) {
    return number(std::round(value * 1000.0) / 1000.0);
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
        fill += " fill-opacity=\"" + rounded(colour.alpha / 255.0) + '"';
    }
    return fill;
}

// The text as XML character data, in UTF-8.
std::string escapedText(const std::u32string& line) {
    std::string text;
    for (const char32_t c : line) {
        if (c == U'&') {
            text += "&amp;";
        } else if (c == U'<') {
            text += "&lt;";
        } else if (c == U'>') {
            text += "&gt;";
        } else if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            const int length = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
            const unsigned char lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
            text += static_cast<char>(lead[length] | (c >> (6 * (length - 1))));
            for (int next = length - 2; next >= 0; --next) {
                text += static_cast<char>(0x80 | ((c >> (6 * next)) & 0x3F));
            }
        }
    }
    return text;
}

// One text element a line, centred, its length fixed to Courier's so that any monospace font the
// viewer has takes the width the layout gave it.
std::string textElements(const PageLayout& page, double pixelsPerPoint, const Rgba& colour) {
    const TextLines& text = *page.text;
    std::string elements;
    double baseline = page.imageHeight + text.firstBaseline;
    for (const std::u32string& line : text.lines) {
        elements += "<text x=\"" + rounded(page.width / 2 * pixelsPerPoint) + "\" y=\"" +
                    rounded(baseline * pixelsPerPoint) +
                    "\" font-family=\"Courier, 'Courier New', monospace\" font-size=\"" +
                    rounded(text.fontSize * pixelsPerPoint) + "\" text-anchor=\"middle\" textLength=\"" +
                    rounded(text.widthOf(line) * pixelsPerPoint) + "\" lengthAdjust=\"spacingAndGlyphs\" " +
                    fillOf(colour) + ">" + escapedText(line) + "</text>\n";
        baseline += text.lineHeight;
    }
    return elements;
}

}  // namespace

void SvgWriter::write(const MonoBitmap& bitmap, const std::string& message,
                      std::optional<double> pixelsPerInch, ByteSink& out) const {
    const PageLayout page = layOutPage(bitmap, pixelsPerInch, humanReadable ? readableText(message) : U"");
    // The view box counts pixels; the page is wider or higher than the image only with a text.
    const double pixelsPerPoint = 1.0 / page.pointsPerPixel;
    const double pixelWidth = page.width * pixelsPerPoint;
    const double pixelHeight = page.height * pixelsPerPoint;
    const std::string width = page.text ? rounded(pixelWidth) : std::to_string(bitmap.width());
    const std::string height = page.text ? rounded(pixelHeight) : std::to_string(bitmap.height());
    std::string physicalWidth = width;
    std::string physicalHeight = height;
    if (isUsableResolution(pixelsPerInch)) {
        physicalWidth =
            number((page.text ? pixelWidth : static_cast<double>(bitmap.width())) / *pixelsPerInch) + "in";
        physicalHeight =
            number((page.text ? pixelHeight : static_cast<double>(bitmap.height())) / *pixelsPerInch) + "in";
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
    const std::string shift =
        page.imageLeft > 0 ? " transform=\"translate(" + rounded(page.imageLeft * pixelsPerPoint) + " 0)\""
                           : "";
    out.write("<path " + fillOf(colours.dark) + shift + " d=\"" + path + "\"/>\n");
    if (page.text) {
        out.write(textElements(page, pixelsPerPoint, colours.dark));
    }
    out.write("</svg>\n");
    if (!out.good()) {
        throw InputOutputError("cannot write the SVG image");
    }
}

}  // namespace pmphost
