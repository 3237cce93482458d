#include "output/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>

#include "base/HostError.h"

namespace pmphost {
namespace {

// libpng's own words for a failure, kept in a plain buffer that the longjmp cannot leak.
struct PngFailure {
    char text[160] = "";
};

// libpng reports errors by longjmp; these callbacks never let a C++ exception into libpng.
void onPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->text, sizeof failure->text, "%s", message == nullptr ? "" : message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

void onPngWrite(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<ByteSink*>(png_get_io_ptr(png));
    out->write(reinterpret_cast<const char*>(data), length);
    if (!out->good()) {
        png_error(png, "write failed");
    }
}

// A failed flush leaves the sink failed, which the writer reports once libpng returns.
void onPngFlush(png_structp png) {
    static_cast<ByteSink*>(png_get_io_ptr(png))->flushBuffered();
}

// zlib's default memory level (8) sets up a 64 KB hash table and 64 KB of pending output however
// small the image, most of a small PNG's cost. The table needs about one slot per two bytes of the
// rows; a symbol's rows compress to much the same size with it.
int deflateMemoryLevel(const MonoBitmap& bitmap) {
    const uint64_t rowBytes = (uint64_t{bitmap.width()} + 7) / 8 + 1;  // the filter byte too
    const uint64_t bytes = rowBytes * bitmap.height();
    int level = 1;  // 2^(level + 7) hash slots
    while (level < 8 && (uint64_t{1} << (level + 7)) * 2 < bytes) {
        ++level;
    }
    return level;
}

// Only plain values live in this frame, so a longjmp out of libpng skips no destructor.
bool writePng(const MonoBitmap& bitmap, const ImageColours& colours, uint32_t perMetre, ByteSink& out,
              PngFailure& failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
    if (png == nullptr) {
        std::snprintf(failure.text, sizeof failure.text, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, onPngWrite, onPngFlush);
    // libpng's default limit is 1,000,000 pixels a side; the caller already keeps to PNG's own limit.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    const bool gray = colours.isBlackOnWhite();
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width()),
                 static_cast<png_uint_32>(bitmap.height()), 1,
                 gray ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!gray) {
        const Rgba& dark = colours.dark;
        const Rgba& light = colours.light;
        png_color palette[2] = {{dark.red, dark.green, dark.blue}, {light.red, light.green, light.blue}};
        png_set_PLTE(png, info, palette, 2);
        if (!dark.isOpaque() || !light.isOpaque()) {
            png_byte opacity[2] = {dark.alpha, light.alpha};
            png_set_tRNS(png, info, opacity, 2, nullptr);
        }
    }
    if (perMetre > 0) {
        png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    }
    png_set_compression_mem_level(png, deflateMemoryLevel(bitmap));
    png_write_info(png, info);
    for (size_t y = 0; y < bitmap.height(); ++y) {
        png_write_row(png, bitmap.row(y));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void PngWriter::write(const MonoBitmap& bitmap, const std::string&, std::optional<double> pixelsPerInch,
                      ByteSink& out) const {
    if (bitmap.width() > PNG_UINT_31_MAX || bitmap.height() > PNG_UINT_31_MAX) {
        throw InputOutputError("cannot write the PNG image: larger than PNG allows");
    }
    PngFailure failure;
    const uint32_t perMetre = isUsableResolution(pixelsPerInch) ? pixelsPerMetre(*pixelsPerInch) : 0;
    if (!writePng(bitmap, colours, perMetre, out, failure) || !out.good()) {
        throw InputOutputError(failure.text[0] == '\0'
                                   ? std::string("cannot write the PNG image")
                                   : std::string("cannot write the PNG image: ") + failure.text);
    }
}

}  // namespace pmphost
