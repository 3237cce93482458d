#include "output/PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "base/HostError.h"

namespace pmphost {
namespace {

// PNG's largest width and height (2^31 - 1).
constexpr uint64_t largestSide = 0x7FFFFFFF;
// The compressed rows go out in IDAT chunks of this size, the last one shorter.
constexpr size_t idatChunkSize = 8192;

void putBigEndian(unsigned char* at, uint32_t value) {
    for (int index = 0; index < 4; ++index) {
        at[index] = static_cast<unsigned char>(value >> (24 - 8 * index));
    }
}

// One chunk: length, type, data, and the CRC of type and data.
void writeChunk(ByteSink& out, const char* type, const unsigned char* data, uint32_t length) {
    unsigned char head[8];
    putBigEndian(head, length);
    for (int index = 0; index < 4; ++index) {
        head[4 + index] = static_cast<unsigned char>(type[index]);
    }
    uLong crc = crc32(0, head + 4, 4);
    out.write(reinterpret_cast<const char*>(head), sizeof head);
    if (length > 0) {  // (crc32 of no data pointer gives its starting value)
        crc = crc32(crc, data, length);
        out.write(reinterpret_cast<const char*>(data), length);
    }
    unsigned char tail[4];
    putBigEndian(tail, static_cast<uint32_t>(crc));
    out.write(reinterpret_cast<const char*>(tail), sizeof tail);
}

// The bytes of one row of pixels.
size_t pixelBytesPerRow(const MonoBitmap& bitmap) {
    return (bitmap.width() + 7) / 8;
}

// The bytes zlib compresses: each row behind its filter byte (0, none: filters do not pay at one
// bit a pixel). Only sizes up to 16 KB narrow the window (deflateWindowBits); an image of 32 768 or
// more rows or row bytes is counted as 2^32 - 1.
uint64_t rowDataSize(const MonoBitmap& bitmap) {
    const size_t rowBytes = pixelBytesPerRow(bitmap);
    return rowBytes < 32768 && bitmap.height() < 32768 ? uint64_t{rowBytes + 1} * bitmap.height()
                                                       : 0xFFFFFFFF;
}

// zlib's default memory level (8) sets up a 64 KB hash table and 64 KB of pending output however
// small the image, most of a small PNG's cost. The table needs about one slot per two bytes of the
// rows; a symbol's rows compress to much the same size with it.
int deflateMemoryLevel(const MonoBitmap& bitmap) {
    const uint64_t bytes = (uint64_t{pixelBytesPerRow(bitmap)} + 1) * bitmap.height();  // filter bytes too
    int level = 1;  // 2^(level + 7) hash slots
    while (level < 8 && (uint64_t{1} << (level + 7)) * 2 < bytes) {
        ++level;
    }
    return level;
}

// The deflate window: the smallest power of two that holds the rows and the 262 bytes of look-ahead
// deflate keeps beyond them, from 2^15 down to 2^9.
int deflateWindowBits(uint64_t dataSize) {
    int bits = 15;
    if (dataSize <= 16384) {
        while (dataSize + 262 <= (uint64_t{1} << (bits - 1))) {
            --bits;
        }
    }
    return bits;
}

// A reader needs no more window than the data: the zlib header names the smallest window that holds
// it (down to 2^8), with its check bits made again.
void narrowWindowInHeader(unsigned char* header, uint64_t dataSize) {
    unsigned info = header[0] >> 4u;
    if (dataSize > 16384 || (header[0] & 0x0Fu) != 8 || info > 7 || dataSize > (uint64_t{1} << (info + 7))) {
        return;
    }
    do {
        --info;
    } while (info > 0 && dataSize <= (uint64_t{1} << (info + 7)));
    header[0] = static_cast<unsigned char>((header[0] & 0x0Fu) | (info << 4u));
    const unsigned level = header[1] & 0xE0u;
    header[1] = static_cast<unsigned char>(level + 0x1F - ((unsigned{header[0]} << 8u) + level) % 0x1F);
}

[[noreturn]] void throwZlibFailure(int result) {
    throw InputOutputError(result == Z_MEM_ERROR
                               ? "cannot write the PNG image: insufficient memory"
                               : "cannot write the PNG image: zlib error " + std::to_string(result));
}

// The rows through one deflate stream, written as IDAT chunks as the output fills them.
class IdatWriter {
  public:
    IdatWriter(const MonoBitmap& bitmap, ByteSink& out)
        : out(out), dataSize(rowDataSize(bitmap)), output(idatChunkSize) {
        const int result =
            deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, deflateWindowBits(dataSize),
                         deflateMemoryLevel(bitmap), Z_DEFAULT_STRATEGY);
        if (result != Z_OK) {
            throwZlibFailure(result);
        }
        stream.next_out = output.data();
        stream.avail_out = idatChunkSize;
    }
    IdatWriter(const IdatWriter&) = delete;
    IdatWriter& operator=(const IdatWriter&) = delete;
    ~IdatWriter() { deflateEnd(&stream); }

    // flush is Z_NO_FLUSH for every row, Z_FINISH (with no bytes) after the last.
    void compress(const unsigned char* bytes, size_t count, int flush) {
        stream.next_in = const_cast<unsigned char*>(bytes);  // zlib's interface; it only reads them
        stream.avail_in = static_cast<uInt>(count);
        for (;;) {
            const int result = deflate(&stream, flush);
            if (result != Z_OK && result != Z_STREAM_END) {
                throwZlibFailure(result);
            }
            if (stream.avail_out == 0) {
                writeOutput(idatChunkSize);
            }
            if (result == Z_STREAM_END) {
                writeOutput(idatChunkSize - stream.avail_out);
                return;
            }
            if (flush == Z_NO_FLUSH && stream.avail_in == 0) {
                return;
            }
        }
    }

  private:
    void writeOutput(size_t size) {
        if (!wroteChunk) {
            narrowWindowInHeader(output.data(), dataSize);
        }
        if (size > 0) {
            writeChunk(out, "IDAT", output.data(), static_cast<uint32_t>(size));
        }
        wroteChunk = true;
        stream.next_out = output.data();
        stream.avail_out = idatChunkSize;
    }

    ByteSink& out;
    uint64_t dataSize;
    std::vector<unsigned char> output;
    z_stream stream{};
    bool wroteChunk = false;
};

void writeHeader(const MonoBitmap& bitmap, bool gray, ByteSink& out) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.write(reinterpret_cast<const char*>(signature), sizeof signature);
    unsigned char header[13];
    putBigEndian(header, static_cast<uint32_t>(bitmap.width()));
    putBigEndian(header + 4, static_cast<uint32_t>(bitmap.height()));
    header[8] = 1;             // bit depth
    header[9] = gray ? 0 : 3;  // colour type: grayscale or palette
    header[10] = 0;            // compression: deflate
    header[11] = 0;            // filter method: adaptive
    header[12] = 0;            // no interlace
    writeChunk(out, "IHDR", header, sizeof header);
}

void writePalette(const ImageColours& colours, ByteSink& out) {
    const Rgba& dark = colours.dark;
    const Rgba& light = colours.light;
    const unsigned char palette[6] = {dark.red, dark.green, dark.blue, light.red, light.green, light.blue};
    writeChunk(out, "PLTE", palette, sizeof palette);
    if (!dark.isOpaque() || !light.isOpaque()) {
        const unsigned char opacity[2] = {dark.alpha, light.alpha};
        writeChunk(out, "tRNS", opacity, sizeof opacity);
    }
}

void writeResolution(uint32_t perMetre, ByteSink& out) {
    unsigned char physical[9];
    putBigEndian(physical, perMetre);
    putBigEndian(physical + 4, perMetre);
    physical[8] = 1;  // unit: the metre
    writeChunk(out, "pHYs", physical, sizeof physical);
}

void writeRows(const MonoBitmap& bitmap, ByteSink& out) {
    // Memory that runs out for the buffers is a failure to write the image, as it is inside zlib.
    try {
        IdatWriter idat(bitmap, out);
        const size_t rowBytes = pixelBytesPerRow(bitmap);
        std::vector<unsigned char> row(rowBytes + 1);  // row[0]: filter type 0
        for (size_t y = 0; y < bitmap.height(); ++y) {
            std::copy(bitmap.row(y), bitmap.row(y) + rowBytes, row.begin() + 1);
            idat.compress(row.data(), row.size(), Z_NO_FLUSH);
        }
        idat.compress(nullptr, 0, Z_FINISH);
    } catch (const std::bad_alloc&) {
        throw InputOutputError("cannot write the PNG image: out of memory");
    }
}

}  // namespace

void PngWriter::write(const MonoBitmap& bitmap, const std::string&, std::optional<double> pixelsPerInch,
                      ByteSink& out) const {
    if (bitmap.width() > largestSide || bitmap.height() > largestSide) {
        throw InputOutputError("cannot write the PNG image: larger than PNG allows");
    }
    const bool gray = colours.isBlackOnWhite();
    writeHeader(bitmap, gray, out);
    if (!gray) {
        writePalette(colours, out);
    }
    if (const uint32_t perMetre = isUsableResolution(pixelsPerInch) ? pixelsPerMetre(*pixelsPerInch) : 0;
        perMetre > 0) {
        writeResolution(perMetre, out);
    }
    writeRows(bitmap, out);
    writeChunk(out, "IEND", nullptr, 0);
    if (!out.good()) {
        throw InputOutputError("cannot write the PNG image");
    }
}

}  // namespace pmphost
