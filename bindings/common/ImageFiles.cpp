#include "ImageFiles.h"

#include <cmath>
#include <cstdio>

#include "ZlibStream.h"

namespace dmbind {
namespace {

bool isUsable(double resolution) {
    return std::isfinite(resolution) && resolution >= 1.0;
}

// Decimal text to six places, trailing zeros dropped, no exponent (PDF takes none), made without
// the C library so that no locale turns the point into a comma.
std::string decimal(double value) {
    const double scaled = std::round(value * 1e6);
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9e15) {
        return "0";
    }
    const auto millionths = static_cast<long long>(scaled);
    const auto magnitude = static_cast<unsigned long long>(millionths < 0 ? -millionths : millionths);
    std::string text = millionths < 0 ? "-" : "";
    text += std::to_string(magnitude / 1000000);
    std::string fraction = std::to_string(magnitude % 1000000);
    fraction.insert(0, 6 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    return fraction.empty() ? text : text + '.' + fraction;
}

// One rectangle of dark modules in pixels: a run of dark modules along a module row.
struct DarkRun {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

std::vector<DarkRun> darkRuns(const SymbolImage& image) {
    const SymbolGeometry& symbol = image.geometry();
    const int32_t module = symbol.modulePixels;
    std::vector<DarkRun> runs;
    for (int32_t row = 0; row < symbol.rows; ++row) {
        for (int32_t col = 0; col < symbol.cols;) {
            if (!image.isDarkModule(row, col)) {
                ++col;
                continue;
            }
            const int32_t first = col;
            while (col < symbol.cols && image.isDarkModule(row, col)) {
                ++col;
            }
            runs.push_back(
                {symbol.left + first * module, symbol.top + row * module, (col - first) * module, module});
        }
    }
    return runs;
}

void appendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void appendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    appendBigEndian(png, static_cast<uint32_t>(data.size()));
    const size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    appendBigEndian(png, crc32(png.data() + typeAt, png.size() - typeAt));
}

void appendText(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

std::vector<uint8_t> pngFile(const SymbolImage& image, double resolution) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    appendBigEndian(header, static_cast<uint32_t>(image.width()));
    appendBigEndian(header, static_cast<uint32_t>(image.height()));
    // Bit depth 1, greyscale: the plug-in's bits as they are (1 light), no palette needed.
    header.insert(header.end(), {1, 0, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    if (isUsable(resolution)) {
        std::vector<uint8_t> physical;
        const auto perMetre = static_cast<uint32_t>(std::lround(resolution / 0.0254));
        appendBigEndian(physical, perMetre);
        appendBigEndian(physical, perMetre);
        physical.push_back(1);  // unit: the metre
        appendChunk(png, "pHYs", physical);
    }
    // Each row behind filter type 0 (none); the compressor finds the repeated rows.
    const size_t rowBytes = image.bytesPerRow();
    std::vector<uint8_t> rows;
    rows.reserve((rowBytes + 1) * static_cast<size_t>(image.height()));
    for (int32_t y = 0; y < image.height(); ++y) {
        rows.push_back(0);
        const auto first =
            image.pixels().begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * rowBytes);
        rows.insert(rows.end(), first, first + static_cast<std::ptrdiff_t>(rowBytes));
    }
    appendChunk(png, "IDAT", zlibCompress(rows, rowBytes + 1));
    appendChunk(png, "IEND", {});
    return png;
}

std::vector<uint8_t> pbmFile(const SymbolImage& image) {
    std::vector<uint8_t> pbm;
    appendText(pbm, "P4\n" + std::to_string(image.width()) + " " + std::to_string(image.height()) + "\n");
    // PBM's 1 is black: every bit inverted, the padding bits after the width left 0.
    const size_t rowBytes = image.bytesPerRow();
    const unsigned spare = static_cast<unsigned>(rowBytes * 8 - static_cast<size_t>(image.width()));
    const auto lastMask = static_cast<uint8_t>(0xFFu << spare);
    for (int32_t y = 0; y < image.height(); ++y) {
        for (size_t at = 0; at < rowBytes; ++at) {
            const uint8_t byte = image.pixels()[static_cast<size_t>(y) * rowBytes + at];
            pbm.push_back(static_cast<uint8_t>(~byte & (at + 1 == rowBytes ? lastMask : 0xFFu)));
        }
    }
    return pbm;
}

std::string svgFile(const SymbolImage& image, double resolution) {
    const std::string width = std::to_string(image.width());
    const std::string height = std::to_string(image.height());
    std::string physicalWidth = width;
    std::string physicalHeight = height;
    if (isUsable(resolution)) {
        physicalWidth = decimal(image.width() / resolution) + "in";
        physicalHeight = decimal(image.height() / resolution) + "in";
    }
    std::string path;
    for (const DarkRun& run : darkRuns(image)) {
        const std::string runWidth = std::to_string(run.width);
        path += 'M' + std::to_string(run.x) + ' ' + std::to_string(run.y) + 'h' + runWidth + 'v' +
                std::to_string(run.height) + "h-" + runWidth + 'z';
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           physicalWidth + "\" height=\"" + physicalHeight + "\" viewBox=\"0 0 " + width + ' ' + height +
           "\" shape-rendering=\"crispEdges\">\n<rect width=\"" + width + "\" height=\"" + height +
           "\" fill=\"#fff\"/>\n<path fill=\"#000\" d=\"" + path + "\"/>\n</svg>\n";
}

std::vector<uint8_t> pdfFile(const SymbolImage& image, double resolution) {
    const double pointsPerPixel = 72.0 / (isUsable(resolution) ? resolution : 72.0);
    const std::string pageWidth = decimal(image.width() * pointsPerPixel);
    const std::string pageHeight = decimal(image.height() * pointsPerPixel);
    // Drawn in pixel units from the top left: scale, and flip the y axis.
    std::string content = "q\n" + decimal(pointsPerPixel) + " 0 0 " + decimal(-pointsPerPixel) + " 0 " +
                          pageHeight + " cm\n1 g\n0 0 " + std::to_string(image.width()) + ' ' +
                          std::to_string(image.height()) + " re f\n0 g\n";
    for (const DarkRun& run : darkRuns(image)) {
        content += std::to_string(run.x) + ' ' + std::to_string(run.y) + ' ' + std::to_string(run.width) +
                   ' ' + std::to_string(run.height) + " re\n";
    }
    content += "f\nQ\n";
    const std::vector<uint8_t> packed = zlibCompress(std::vector<uint8_t>(content.begin(), content.end()), 1);

    std::vector<uint8_t> pdf;
    std::vector<size_t> offsets;
    auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        appendText(pdf, std::to_string(offsets.size()) + " 0 obj\n" + body);
    };
    appendText(pdf, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    object("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + pageWidth + ' ' + pageHeight +
           "] /Resources << >> /Contents 4 0 R >>\nendobj\n");
    object("<< /Length " + std::to_string(packed.size()) + " /Filter /FlateDecode >>\nstream\n");
    pdf.insert(pdf.end(), packed.begin(), packed.end());
    appendText(pdf, "\nendstream\nendobj\n");
    const size_t xref = pdf.size();
    appendText(pdf, "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n");
    for (const size_t offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        appendText(pdf, entry);
    }
    appendText(pdf, "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
                        " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
    return pdf;
}

}  // namespace dmbind
