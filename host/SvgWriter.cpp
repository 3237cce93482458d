#include "SvgWriter.h"

#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "HostError.h"

namespace pmphost {
namespace {

using Run = std::pair<size_t, size_t>;  // [first, last + 1) of dark pixels in a row

std::vector<Run> darkRuns(const MonoBitmap& bitmap, size_t y) {
    std::vector<Run> runs;
    size_t x = 0;
    while (x < bitmap.width()) {
        if (!bitmap.isDark(x, y)) {
            ++x;
            continue;
        }
        const size_t start = x;
        while (x < bitmap.width() && bitmap.isDark(x, y)) {
            ++x;
        }
        runs.emplace_back(start, x);
    }
    return runs;
}

// Shortest round-trip text, independent of the locale.
std::string number(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

void appendRectangle(std::string& path, const Run& run, size_t top, size_t bottom) {
    const size_t width = run.second - run.first;
    path += 'M' + std::to_string(run.first) + ' ' + std::to_string(top) + 'h' + std::to_string(width) + 'v' +
            std::to_string(bottom - top) + 'h' + '-' + std::to_string(width) + 'z';
}

}  // namespace

void SvgWriter::write(const MonoBitmap& bitmap, std::optional<double> pixelsPerInch,
                      std::ostream& out) const {
    const std::string width = std::to_string(bitmap.width());
    const std::string height = std::to_string(bitmap.height());
    std::string physicalWidth = width;
    std::string physicalHeight = height;
    if (pixelsPerInch && std::isfinite(*pixelsPerInch) && *pixelsPerInch > 0.0) {
        physicalWidth = number(static_cast<double>(bitmap.width()) / *pixelsPerInch) + "in";
        physicalHeight = number(static_cast<double>(bitmap.height()) / *pixelsPerInch) + "in";
    }

    std::string path;
    std::map<Run, size_t> open;  // run -> first row it covers
    for (size_t y = 0; y <= bitmap.height(); ++y) {
        const std::vector<Run> runs = y < bitmap.height() ? darkRuns(bitmap, y) : std::vector<Run>();
        std::map<Run, size_t> next;
        for (const Run& run : runs) {
            const auto found = open.find(run);
            next.emplace(run, found != open.end() ? found->second : y);
        }
        for (const auto& [run, top] : open) {
            if (next.find(run) == next.end()) {
                appendRectangle(path, run, top, y);
            }
        }
        open = std::move(next);
    }

    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << physicalWidth
        << "\" height=\"" << physicalHeight << "\" viewBox=\"0 0 " << width << ' ' << height
        << "\" shape-rendering=\"crispEdges\">\n"
        << "<rect width=\"" << width << "\" height=\"" << height << "\" fill=\"#fff\"/>\n"
        << "<path fill=\"#000\" d=\"" << path << "\"/>\n"
        << "</svg>\n";
    if (!out) {
        throw InputOutputError("cannot write the SVG image");
    }
}

}  // namespace pmphost
