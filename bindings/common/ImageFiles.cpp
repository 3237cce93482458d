#include "ImageFiles.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>

#include "ZlibStream.h"
#include "image/MonoBitmap.h"
#include "output/ImageWriter.h"
#include "output/PbmWriter.h"
#include "output/PdfWriter.h"
#include "output/SvgWriter.h"
#include "system/ByteSink.h"

namespace dmbind {
namespace {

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

// A C stream into memory, for pmphost's image writers, which write to C streams.
class MemoryStream {
  public:
    MemoryStream() : file(open_memstream(&buffer, &size)) {
        if (file == nullptr) {
            throw std::bad_alloc();
        }
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    ~MemoryStream() {
        if (file != nullptr) {
            std::fclose(file);
        }
        std::free(buffer);
    }

    std::FILE* stream() const { return file; }

    // Closes the stream and gives what was written to it.
    std::vector<uint8_t> closedBytes() {
        const bool closed = std::fclose(file) == 0;
        file = nullptr;
        if (!closed) {
            throw std::bad_alloc();
        }
        return std::vector<uint8_t>(buffer, buffer + size);
    }

  private:
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* file;
};

// The file one of pmphost's image writers makes of the image.
std::vector<uint8_t> writtenBy(const pmphost::ImageWriter& writer, const SymbolImage& image,
                               std::optional<double> pixelsPerInch) {
    MemoryStream memory;
    pmphost::ByteSink sink(memory.stream());
    const pmphost::MonoBitmap bitmap(static_cast<size_t>(image.width()), static_cast<size_t>(image.height()),
                                     image.pixels().data());
    writer.write(bitmap, std::string(), pixelsPerInch, sink);
    if (!sink.flushBuffered()) {
        throw std::bad_alloc();
    }
    return memory.closedBytes();
}

}  // namespace

// pmphost's PNG writer compresses with zlib, which the WebAssembly build does not have: this is the
// one PNG writer that needs no library, with its own deflate (ZlibStream.h).
std::vector<uint8_t> pngFile(const SymbolImage& image, double resolution) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    appendBigEndian(header, static_cast<uint32_t>(image.width()));
    appendBigEndian(header, static_cast<uint32_t>(image.height()));
    // Bit depth 1, greyscale: the plug-in's bits as they are (1 light), no palette needed.
    header.insert(header.end(), {1, 0, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    if (pmphost::isUsableResolution(resolution)) {
        std::vector<uint8_t> physical;
        const uint32_t perMetre = pmphost::pixelsPerMetre(resolution);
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
    return writtenBy(pmphost::PbmWriter(), image, std::nullopt);
}

std::string svgFile(const SymbolImage& image, double resolution) {
    const std::vector<uint8_t> svg = writtenBy(pmphost::SvgWriter(), image, resolution);
    return std::string(svg.begin(), svg.end());
}

std::vector<uint8_t> pdfFile(const SymbolImage& image, double resolution) {
    return writtenBy(pmphost::PdfWriter(pmphost::ImageColours(), false), image, resolution);
}

}  // namespace dmbind
