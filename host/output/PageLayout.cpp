#include "output/PageLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/Utf8.h"
#include "output/ImageWriter.h"

namespace pmphost {
namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// Courier's advance width for every glyph, in units of the font size.
constexpr double glyphWidth = 0.6;
// The text is set at the largest size up to the nominal one at which it fits the image's width,
// down to the smallest legible one; below that it wraps.
constexpr double nominalFontSize = 8.0;
constexpr double smallestFontSize = 6.0;
// A narrow symbol's text wraps at no fewer characters a line, widening the page instead, and
// keeps an element string or a word of up to longestWrap characters whole.
constexpr size_t shortestWrap = 16;
constexpr size_t longestWrap = 48;

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// The pieces a line may break between: before an AI's parenthesis, after a space.
std::vector<std::u32string> breakableUnits(const std::u32string& text) {
    std::vector<std::u32string> units(1);
    for (const char32_t c : text) {
        if (c == U'(' && !units.back().empty()) {
            units.emplace_back();
        }
        units.back().push_back(c);
        if (c == U' ') {
            units.emplace_back();
        }
    }
    if (units.back().empty()) {
        units.pop_back();
    }
    return units;
}

// The units in lines of at most perLine characters, filled in order; a longer unit is cut.
std::vector<std::u32string> wrappedLines(const std::vector<std::u32string>& units, size_t perLine) {
    std::vector<std::u32string> lines(1);
    for (const std::u32string& unit : units) {
        // A space that ends a line is not drawn, so it need not fit.
        const size_t drawn = unit.back() == U' ' ? unit.size() - 1 : unit.size();
        if (!lines.back().empty() && lines.back().size() + drawn > perLine) {
            lines.emplace_back();
        }
        for (const char32_t c : unit) {
            if (lines.back().size() == perLine) {
                if (c == U' ') {
                    continue;
                }
                lines.emplace_back();
            }
            lines.back().push_back(c);
        }
    }
    // A space the line broke after would shift its centre.
    for (std::u32string& line : lines) {
        while (line.size() > 1 && line.back() == U' ') {
            line.pop_back();
        }
    }
    return lines;
}

TextLines setText(const std::u32string& text, double columnWidth) {
    TextLines set;
    // Half a glyph clear of the page's edges on either side.
    const double widthAtOnePoint = glyphWidth * static_cast<double>(text.size() + 1);
    set.fontSize = std::clamp(columnWidth / widthAtOnePoint, smallestFontSize, nominalFontSize);
    if (widthAtOnePoint * set.fontSize <= columnWidth * (1 + 1e-9)) {
        set.lines.push_back(text);
    } else {
        // As many characters as fit the image, but no fewer than a whole element string (or word)
        // of a sensible length.
        const std::vector<std::u32string> units = breakableUnits(text);
        size_t longestUnit = 0;
        for (const std::u32string& unit : units) {
            longestUnit = std::max(longestUnit, unit.size());
        }
        const double glyphsAcross = columnWidth / (glyphWidth * set.fontSize);
        const size_t fitting = glyphsAcross >= 1 ? static_cast<size_t>(glyphsAcross) - 1 : 0;
        set.lines =
            wrappedLines(units, std::max({fitting, shortestWrap, std::min(longestUnit, longestWrap)}));
    }
    // Courier rises 0.63 and descends 0.16 of its size: a fifth of the size clear above the
    // capitals, as much below the descenders.
    set.lineHeight = 1.2 * set.fontSize;
    set.firstBaseline = 0.85 * set.fontSize;
    set.height = set.lineHeight * static_cast<double>(set.lines.size()) + 0.2 * set.fontSize;
    return set;
}

}  // namespace

std::u32string readableText(std::string_view message) {
    std::u32string text;
    if (firstInvalidUtf8(message) == std::string_view::npos) {
        text = decodeValidUtf8(message);
    } else {
        for (const char byte : message) {
            text.push_back(static_cast<unsigned char>(byte));
        }
    }
    std::replace_if(text.begin(), text.end(), isControl, replacementCharacter);
    return text;
}

double TextLines::widthOf(const std::u32string& line) const {
    return glyphWidth * fontSize * static_cast<double>(line.size());
}

PageLayout layOutPage(const MonoBitmap& bitmap, std::optional<double> pixelsPerInch,
                      const std::u32string& text) {
    PageLayout page;
    page.pointsPerPixel = isUsableResolution(pixelsPerInch) ? 72.0 / *pixelsPerInch : 1.0;
    page.imageWidth = static_cast<double>(bitmap.width()) * page.pointsPerPixel;
    page.imageHeight = static_cast<double>(bitmap.height()) * page.pointsPerPixel;
    page.width = page.imageWidth;
    page.height = page.imageHeight;
    if (!text.empty()) {
        page.text = setText(text, page.imageWidth);
        for (const std::u32string& line : page.text->lines) {
            // With half a glyph clear of either edge.
            page.width = std::max(page.width, page.text->widthOf(line + U' '));
        }
        page.height += page.text->height;
        page.imageLeft = (page.width - page.imageWidth) / 2;
    }
    return page;
}

std::string setColour(const Rgba& colour, const std::optional<Cmyk>& inks, const ColourOperators& operators) {
    if (inks) {
        return pageNumber(inks->cyan) + ' ' + pageNumber(inks->magenta) + ' ' + pageNumber(inks->yellow) +
               ' ' + pageNumber(inks->black) + ' ' + operators.cmyk + '\n';
    }
    const auto channel = [](uint8_t value) { return pageNumber(value / 255.0); };
    if (colour.red == colour.green && colour.green == colour.blue) {
        return channel(colour.red) + ' ' + operators.gray + '\n';
    }
    return channel(colour.red) + ' ' + channel(colour.green) + ' ' + channel(colour.blue) + ' ' +
           operators.rgb + '\n';
}

std::string latin1StringLiteral(const std::u32string& line) {
    std::string literal = "(";
    for (const char32_t c : line) {
        const bool drawable = (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF);
        const auto byte = static_cast<unsigned char>(drawable ? c : U'?');
        if (byte == '(' || byte == ')' || byte == '\\') {
            literal += '\\';
            literal += static_cast<char>(byte);
        } else if (byte >= 0x80) {
            const char octal[] = {'\\', static_cast<char>('0' + (byte >> 6)),
                                  static_cast<char>('0' + ((byte >> 3) & 7)),
                                  static_cast<char>('0' + (byte & 7))};
            literal.append(octal, sizeof octal);
        } else {
            literal += static_cast<char>(byte);
        }
    }
    return literal + ')';
}

std::string pageNumber(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 5);
    std::string number(text, result.ptr);
    if (number.find('.') != std::string::npos) {
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.') {
            number.pop_back();
        }
    }
    return number == "-0" ? "0" : number;
}

}  // namespace pmphost
