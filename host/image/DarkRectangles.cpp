#include "image/DarkRectangles.h"

#include <map>
#include <utility>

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

}  // namespace

std::vector<PixelBox> darkRectangles(const MonoBitmap& bitmap) {
    std::vector<PixelBox> rectangles;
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
                rectangles.push_back(PixelBox{run.first, top, run.second, y});
            }
        }
        open = std::move(next);
    }
    return rectangles;
}

}  // namespace pmphost
