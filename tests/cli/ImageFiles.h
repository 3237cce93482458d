#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace clitest {

// An image read back from one of pmphost's files, in the plug-in's own layout: rows of
// (width + 7) / 8 bytes, most significant bit leftmost, 1 = light; padding bits are 1.
struct RasterImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bits;
    std::optional<double> pixelsPerInch;  // from the file's physical size, when it has one

    // All light, width x height.
    static RasterImage blank(int32_t width, int32_t height);
    bool isDark(int32_t x, int32_t y) const;
    void setDark(int32_t x, int32_t y);
};

// Each reads a file written by pmphost, or explains in why what is wrong with it.
std::optional<RasterImage> readPng(const std::filesystem::path& path, std::string& why);
std::optional<RasterImage> readPbm(const std::filesystem::path& path, std::string& why);
// Parses the SVG's view box, size and its one path of rectangles and fills them into a bitmap.
std::optional<RasterImage> rasterizeSvg(const std::filesystem::path& path, std::string& why);
struct SvgRectangle {
    int32_t left, top, width, height;
};
// The rectangles of the SVG's dark path, in the order written; empty when it cannot be parsed.
std::vector<SvgRectangle> svgRectangles(const std::filesystem::path& path);

// The fill attributes of an SVG's background rectangle and of its dark path, as written
// ("fill=\"#fff\"", with " fill-opacity=..." when there is one); background is empty when the
// SVG has no background rectangle.
struct SvgFills {
    std::string background, dark;
};
std::optional<SvgFills> svgFills(const std::filesystem::path& path);

// A PNG read back as 8-bit RGBA whatever its own layout, which is kept in colourType, bitDepth
// and hasTransparency (a tRNS chunk).
struct ColourImage {
    int32_t width = 0;
    int32_t height = 0;
    int colourType = 0;
    int bitDepth = 0;
    bool hasTransparency = false;
    std::optional<double> pixelsPerInch;  // from the pHYs chunk, when it has one
    std::vector<uint8_t> rgba;            // 4 bytes a pixel, rows from the top

    const uint8_t* at(int32_t x, int32_t y) const {
        return rgba.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};
std::optional<ColourImage> readPngColours(const std::filesystem::path& path, std::string& why);

// By the file name's extension.
std::optional<RasterImage> readImage(const std::filesystem::path& path, std::string& why);

}  // namespace clitest
