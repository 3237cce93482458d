#include "ImageFiles.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace clitest {
namespace {

size_t bytesPerRow(int32_t width) {
    return static_cast<size_t>((width + 7) / 8);
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

RasterImage RasterImage::blank(int32_t width, int32_t height) {
    RasterImage image;
    image.width = width;
    image.height = height;
    image.bits.assign(bytesPerRow(width) * static_cast<size_t>(height), 0xFF);
    return image;
}

void RasterImage::setDark(int32_t x, int32_t y) {
    bits[bytesPerRow(width) * static_cast<size_t>(y) + static_cast<size_t>(x / 8)] &=
        static_cast<uint8_t>(~(0x80u >> (x % 8)));
}

bool RasterImage::isDark(int32_t x, int32_t y) const {
    return ((bits[bytesPerRow(width) * static_cast<size_t>(y) + static_cast<size_t>(x / 8)] >> (7 - x % 8)) &
            1) == 0;
}

namespace {

// Plain values only in this frame: libpng leaves it by longjmp on a broken file.
bool readPngAsRgba(std::FILE* file, ColourImage& image) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    png_get_IHDR(png, info, &width, &height, &image.bitDepth, &image.colourType, nullptr, nullptr, nullptr);
    image.hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_uint_32 xPerMetre = 0;
    png_uint_32 yPerMetre = 0;
    int unit = -1;
    if (png_get_pHYs(png, info, &xPerMetre, &yPerMetre, &unit) != 0 && unit == PNG_RESOLUTION_METER &&
        xPerMetre == yPerMetre && xPerMetre > 0) {
        image.pixelsPerInch = xPerMetre * 0.0254;
    }
    if (width == 0 || width >= 100000 || height >= 100000) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Whatever is stored becomes 8-bit RGBA: palettes and small depths expanded, tRNS as alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    if (png_get_rowbytes(png, info) == static_cast<size_t>(width) * 4) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, image.rgba.data() + static_cast<size_t>(width) * 4 * y, nullptr);
        }
        png_read_end(png, nullptr);
    } else {
        image.rgba.clear();
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

std::optional<ColourImage> readPngColours(const std::filesystem::path& path, std::string& why) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        why = "cannot open " + path.string();
        return std::nullopt;
    }
    ColourImage image;
    const bool read = readPngAsRgba(file, image);
    std::fclose(file);
    if (!read || image.rgba.empty()) {
        why = "libpng cannot read " + path.string() + " as RGBA";
        return std::nullopt;
    }
    return image;
}

std::optional<RasterImage> readPng(const std::filesystem::path& path, std::string& why) {
    const std::optional<ColourImage> colours = readPngColours(path, why);
    if (!colours) {
        return std::nullopt;
    }
    if (colours->bitDepth != 1 || colours->colourType != PNG_COLOR_TYPE_GRAY) {
        why = "not a 1-bit grayscale PNG: bit depth " + std::to_string(colours->bitDepth) + ", colour type " +
              std::to_string(colours->colourType);
        return std::nullopt;
    }
    RasterImage image = RasterImage::blank(colours->width, colours->height);
    image.pixelsPerInch = colours->pixelsPerInch;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            if (colours->at(x, y)[0] == 0) {
                image.setDark(x, y);
            }
        }
    }
    return image;
}

std::optional<RasterImage> readPbm(const std::filesystem::path& path, std::string& why) {
    std::istringstream file(readText(path));
    std::string magic;
    int32_t width = 0;
    int32_t height = 0;
    if (!(file >> magic >> width >> height) || magic != "P4" || file.get() != '\n' || width < 1 ||
        height < 1) {
        why = "not a P4 PBM header in " + path.string();
        return std::nullopt;
    }
    const std::string packed(std::istreambuf_iterator<char>(file), {});
    if (packed.size() != bytesPerRow(width) * static_cast<size_t>(height)) {
        why = "PBM holds " + std::to_string(packed.size()) + " bytes of pixels for " + std::to_string(width) +
              " x " + std::to_string(height);
        return std::nullopt;
    }
    RasterImage image = RasterImage::blank(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // PBM: 1 = black.
            if (((static_cast<uint8_t>(
                      packed[bytesPerRow(width) * static_cast<size_t>(y) + static_cast<size_t>(x / 8)]) >>
                  (7 - x % 8)) &
                 1) != 0) {
                image.setDark(x, y);
            }
        }
    }
    return image;
}

namespace {

const std::regex svgElement(R"re(<svg [^>]*width="([0-9.e+-]+)(in)?" height="([0-9.e+-]+)(in)?" )re"
                            R"re(viewBox="0 0 ([0-9]+) ([0-9]+)")re");
const std::regex darkPath(R"re(<path (fill="[^"]*"(?: fill-opacity="[^"]*")?) d="([^"]*)"/>)re");
const std::regex backgroundRectangle(
    R"re(<rect width="[0-9]+" height="[0-9]+" (fill="[^"]*"(?: fill-opacity="[^"]*")?)/>)re");
// Each subpath must be an axis-parallel rectangle: M x y, then h, v, h, z in turn.
const std::regex rectangle(R"re(M(\d+) (\d+)h(\d+)v(\d+)h-(\d+)z)re");

// The rectangles of d, or nothing when d holds anything else.
std::optional<std::vector<SvgRectangle>> parseRectangles(const std::string& d) {
    std::vector<SvgRectangle> rectangles;
    size_t covered = 0;
    for (auto match = std::sregex_iterator(d.begin(), d.end(), rectangle); match != std::sregex_iterator();
         ++match) {
        const SvgRectangle found{std::stoi((*match)[1]), std::stoi((*match)[2]), std::stoi((*match)[3]),
                                 std::stoi((*match)[4])};
        if (std::stoi((*match)[5]) != found.width) {
            return std::nullopt;
        }
        rectangles.push_back(found);
        covered += static_cast<size_t>(match->length());
    }
    if (covered != d.size()) {
        return std::nullopt;
    }
    return rectangles;
}

}  // namespace

std::vector<SvgRectangle> svgRectangles(const std::filesystem::path& path) {
    const std::string text = readText(path);
    std::smatch pathElement;
    if (!std::regex_search(text, pathElement, darkPath)) {
        return {};
    }
    return parseRectangles(pathElement[2]).value_or(std::vector<SvgRectangle>());
}

std::optional<RasterImage> rasterizeSvg(const std::filesystem::path& path, std::string& why) {
    const std::string text = readText(path);
    std::smatch svg;
    if (!std::regex_search(text, svg, svgElement)) {
        why = "no <svg> element with width, height and viewBox in " + path.string();
        return std::nullopt;
    }
    RasterImage image = RasterImage::blank(std::stoi(svg[5]), std::stoi(svg[6]));
    if (svg[2].matched) {
        image.pixelsPerInch = image.width / std::stod(svg[1]);
    }
    std::smatch pathElement;
    if (!std::regex_search(text, pathElement, darkPath)) {
        why = "no dark <path> in " + path.string();
        return std::nullopt;
    }
    const std::optional<std::vector<SvgRectangle>> rectangles = parseRectangles(pathElement[2]);
    if (!rectangles) {
        why = "the path holds something other than rectangles: " + pathElement[2].str().substr(0, 80);
        return std::nullopt;
    }
    for (const SvgRectangle& r : *rectangles) {
        if (r.left + r.width > image.width || r.top + r.height > image.height) {
            why = "a rectangle outside the view box";
            return std::nullopt;
        }
        for (int32_t y = r.top; y < r.top + r.height; ++y) {
            for (int32_t x = r.left; x < r.left + r.width; ++x) {
                image.setDark(x, y);
            }
        }
    }
    return image;
}

std::optional<SvgFills> svgFills(const std::filesystem::path& path) {
    const std::string text = readText(path);
    std::smatch pathElement;
    if (!std::regex_search(text, pathElement, darkPath)) {
        return std::nullopt;
    }
    SvgFills fills;
    fills.dark = pathElement[1];
    std::smatch rectangleElement;
    if (std::regex_search(text, rectangleElement, backgroundRectangle)) {
        fills.background = rectangleElement[1];
    }
    return fills;
}

std::optional<RasterImage> readImage(const std::filesystem::path& path, std::string& why) {
    const std::string extension = path.extension().string();
    if (extension == ".png") {
        return readPng(path, why);
    }
    if (extension == ".pbm") {
        return readPbm(path, why);
    }
    if (extension == ".svg") {
        return rasterizeSvg(path, why);
    }
    why = "no reader for " + path.string();
    return std::nullopt;
}

}  // namespace clitest
