#include "output/EpsWriter.h"

#include <cmath>
#include <string>

#include "base/HostError.h"
#include "corvane_pmp.h"
#include "image/DarkRectangles.h"
#include "output/DocumentDate.h"
#include "output/PageLayout.h"

namespace pmphost {
namespace {

// R draws one rectangle into the path (x y width height), so that the dark pixels are one fill.
// Courier is re-encoded in Latin-1 order, with the ASCII quote and grave where ASCII has them.
const char* const prolog = R"(%%BeginProlog
/R { 4 2 roll moveto 1 index 0 rlineto 0 exch rlineto neg 0 rlineto closepath } bind def
%%EndProlog
)";
const char* const latin1Courier = R"(/Courier findfont dup length dict begin
{ 1 index /FID ne { def } { pop pop } ifelse } forall
/Encoding ISOLatin1Encoding 256 array copy dup 39 /quotesingle put dup 96 /grave put def
currentdict end /Courier-Latin1 exch definefont pop
)";

const ColourOperators postScriptOperators = {"setgray", "setrgbcolor", "setcmykcolor"};

// A whole number of points at or beyond value (up to rounding noise in the last place).
std::string roundedOut(double value) {
    return std::to_string(static_cast<long long>(std::ceil(value - 1e-6)));
}

}  // namespace

EpsWriter::EpsWriter(const ImageColours& imageColours, bool humanReadable)
    : PageWriter("EPS", imageColours, humanReadable) {
    // PostScript paints every colour opaquely: a translucent colour has no form in it.
    if (!(colours.dark.isOpaque() && colours.light.isOpaque())) {
        throw UsageError("EPS has no transparency: give opaque --fg and --bg colours, or use PDF");
    }
}

std::string EpsWriter::document(const PageLayout& page, const MonoBitmap& bitmap) const {
    std::string eps = std::string("%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: pmphost ") +
                      PMP_PLUGIN_VERSION_STRING + "\n%%CreationDate: " + isoDate(creationTime) +
                      "\n%%BoundingBox: 0 0 " + roundedOut(page.width) + ' ' + roundedOut(page.height) +
                      "\n%%HiResBoundingBox: 0 0 " + pageNumber(page.width) + ' ' + pageNumber(page.height) +
                      "\n%%LanguageLevel: 2\n%%DocumentData: Clean7Bit\n";
    if (page.text) {
        eps += "%%DocumentNeededResources: font Courier\n";
    }
    eps += "%%EndComments\n";
    eps += prolog;
    eps += "gsave\n" + setColour(colours.light, colours.lightCmyk, postScriptOperators) + "0 0 " +
           pageNumber(page.width) + ' ' + pageNumber(page.height) + " rectfill\n";
    eps += setColour(colours.dark, colours.darkCmyk, postScriptOperators);
    // Pixel coordinates from the image's top left corner, y downwards.
    eps += "gsave\n[" + pageNumber(page.pointsPerPixel) + " 0 0 " + pageNumber(-page.pointsPerPixel) + ' ' +
           pageNumber(page.imageLeft) + ' ' + pageNumber(page.height) + "] concat\nnewpath\n";
    for (const PixelBox& box : darkRectangles(bitmap)) {
        eps += std::to_string(box.left) + ' ' + std::to_string(box.top) + ' ' + std::to_string(box.width()) +
               ' ' + std::to_string(box.height()) + " R\n";
    }
    eps += "fill\ngrestore\n";
    if (page.text) {
        const TextLines& text = *page.text;
        eps += latin1Courier;
        eps += "/Courier-Latin1 findfont " + pageNumber(text.fontSize) + " scalefont setfont\n";
        double baseline = page.imageHeight + text.firstBaseline;
        for (const std::u32string& line : text.lines) {
            eps += pageNumber((page.width - text.widthOf(line)) / 2) + ' ' +
                   pageNumber(page.height - baseline) + " moveto " + latin1StringLiteral(line) + " show\n";
            baseline += text.lineHeight;
        }
    }
    eps += "grestore\nshowpage\n%%Trailer\n%%EOF\n";
    return eps;
}

}  // namespace pmphost
