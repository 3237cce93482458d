#include "output/PdfWriter.h"

#include <cstdio>
#include <string>
#include <vector>

#include "corvane_pmp.h"
#include "image/DarkRectangles.h"
#include "output/DocumentDate.h"
#include "output/PageLayout.h"

namespace pmphost {
namespace {

const ColourOperators pdfOperators = {"g", "rg", "k"};

// The fill alpha of a colour that is not opaque, by the graphics state /Ga (dark) or /Gb (light).
std::string alphaState(const Rgba& colour, const char* name) {
    return colour.isOpaque() ? std::string() : std::string("/") + name + " gs\n";
}

std::string contentStream(const PageLayout& page, const MonoBitmap& bitmap, const ImageColours& colours) {
    std::string content;
    if (!colours.light.isTransparent()) {
        content += "q\n" + alphaState(colours.light, "Gb") +
                   setColour(colours.light, colours.lightCmyk, pdfOperators) + "0 0 " +
                   pageNumber(page.width) + ' ' + pageNumber(page.height) + " re\nf\nQ\n";
    }
    content +=
        "q\n" + alphaState(colours.dark, "Ga") + setColour(colours.dark, colours.darkCmyk, pdfOperators);
    // Pixel coordinates from the image's top left corner, y downwards.
    content += "q\n" + pageNumber(page.pointsPerPixel) + " 0 0 " + pageNumber(-page.pointsPerPixel) + ' ' +
               pageNumber(page.imageLeft) + ' ' + pageNumber(page.height) + " cm\n";
    for (const PixelBox& box : darkRectangles(bitmap)) {
        content += std::to_string(box.left) + ' ' + std::to_string(box.top) + ' ' +
                   std::to_string(box.width()) + ' ' + std::to_string(box.height()) + " re\n";
    }
    content += "f\nQ\n";
    if (page.text) {
        const TextLines& text = *page.text;
        content += "BT\n/F1 " + pageNumber(text.fontSize) + " Tf\n";
        double baseline = page.imageHeight + text.firstBaseline;
        for (const std::u32string& line : text.lines) {
            content += "1 0 0 1 " + pageNumber((page.width - text.widthOf(line)) / 2) + ' ' +
                       pageNumber(page.height - baseline) + " Tm\n" + latin1StringLiteral(line) + " Tj\n";
            baseline += text.lineHeight;
        }
        content += "ET\n";
    }
    return content + "Q\n";
}

// The file's objects, numbered from 1 in order, with the offsets the cross-reference table needs.
class PdfFile {
  public:
    PdfFile() : bytes("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n") {}

    void add(const std::string& object) {
        offsets.push_back(bytes.size());
        bytes += std::to_string(offsets.size()) + " 0 obj\n" + object + "\nendobj\n";
    }

    // The cross-reference table and the trailer; object 1 is the catalog, infoObject the information.
    std::string finished(size_t infoObject) {
        const size_t table = bytes.size();
        bytes += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
        for (const size_t offset : offsets) {
            char entry[32];
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            bytes += entry;
        }
        bytes += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R /Info " +
                 std::to_string(infoObject) + " 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
        return std::move(bytes);
    }

  private:
    std::string bytes;
    std::vector<size_t> offsets;
};

std::string alphaResource(const Rgba& colour, const char* name, size_t& nextObject) {
    return colour.isOpaque() ? std::string()
                             : std::string(" /") + name + ' ' + std::to_string(nextObject++) + " 0 R";
}

}  // namespace

std::string PdfWriter::document(const PageLayout& page, const MonoBitmap& bitmap) const {
    const std::string content = contentStream(page, bitmap, colours);

    // 1 catalog, 2 pages, 3 page, 4 content, 5 information, then the font and the alpha states.
    size_t nextObject = 6;
    const size_t fontObject = page.text ? nextObject++ : 0;
    const std::string darkAlpha = alphaResource(colours.dark, "Ga", nextObject);
    const std::string lightAlpha = alphaResource(colours.light, "Gb", nextObject);
    std::string resources;
    if (fontObject != 0) {
        resources += " /Font << /F1 " + std::to_string(fontObject) + " 0 R >>";
    }
    if (!darkAlpha.empty() || !lightAlpha.empty()) {
        resources += " /ExtGState <<" + darkAlpha + lightAlpha + " >>";
    }

    PdfFile file;
    file.add("<< /Type /Catalog /Pages 2 0 R >>");
    file.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    file.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + pageNumber(page.width) + ' ' +
             pageNumber(page.height) + "] /Resources <<" + resources + " >> /Contents 4 0 R >>");
    file.add("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    file.add(std::string("<< /Producer (pmphost ") + PMP_PLUGIN_VERSION_STRING + ") /CreationDate (" +
             pdfDate(creationTime) + ") >>");
    if (fontObject != 0) {
        file.add("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    }
    for (const Rgba* colour : {&colours.dark, &colours.light}) {
        if (!colour->isOpaque()) {
            file.add("<< /Type /ExtGState /ca " + pageNumber(colour->alpha / 255.0) + " >>");
        }
    }
    return file.finished(5);
}

}  // namespace pmphost
