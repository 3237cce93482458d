#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/MonoBitmap.h"
#include "output/ImageColours.h"

namespace pmphost {

// The message as readable text, one Unicode character a code point: UTF-8 where the bytes are
// valid UTF-8, else each byte as Latin-1; control characters (which no font draws) as U+FFFD.
// A GS1 message, written with its AIs in parentheses, reads as its element string.
std::u32string readableText(std::string_view message);

// The human-readable text under the symbol, in Courier: every glyph 0.6 of the font size wide, so
// a line's width is its length and no font has to be embedded.
struct TextLines {
    double fontSize = 0;                // points
    double lineHeight = 0;              // points from one baseline to the next
    double firstBaseline = 0;           // points down from the top of the text band
    double height = 0;                  // of the band, points
    std::vector<std::u32string> lines;  // each centred on the page

    double widthOf(const std::u32string& line) const;
};

// Where a vector writer puts things, in points from the page's top left corner: the image at its
// resolution (a pixel is 72 / resolution points; 1 point without a resolution), and, with a
// text, the text band below it. The page is the image, and no wider unless a text at its
// smallest size needs more; the image is centred on it.
struct PageLayout {
    double pointsPerPixel = 1;
    double imageLeft = 0;
    double imageWidth = 0;
    double imageHeight = 0;
    double width = 0;
    double height = 0;
    std::optional<TextLines> text;
};

// text empty: no band.
PageLayout layOutPage(const MonoBitmap& bitmap, std::optional<double> pixelsPerInch,
                      const std::u32string& text);

// The operators that set the fill colour in PDF or PostScript, for each colour space.
struct ColourOperators {
    const char* gray;
    const char* rgb;
    const char* cmyk;
};

// The operation that sets a colour, "0 g\n". Equal red, green and blue are gray, so that black is
// printed with the black ink alone (as RGB it would be separated into four-colour rich black);
// other RGB colours stay RGB; CMYK inks are given as they are.
std::string setColour(const Rgba& colour, const std::optional<Cmyk>& inks, const ColourOperators& operators);

// A line as a PDF or PostScript string literal, "(...)" in 7-bit ASCII, for a font in Latin-1
// order (WinAnsiEncoding in PDF, ISO Latin-1 in PostScript): characters beyond Latin-1 are '?'.
std::string latin1StringLiteral(const std::u32string& line);

// A number for PDF and PostScript: fixed notation (neither takes exponents), at most five
// decimals, no trailing zeros, independent of the locale.
std::string pageNumber(double value);

}  // namespace pmphost
