#include "image/DarkRectangles.h"

#include <utility>

namespace pmphost {
namespace {

// [first, last + 1) of dark pixels in a row, and the first row it covers.
struct OpenRun {
    size_t first;
    size_t end;
    size_t top;
};

// The dark runs of row y from the left, each with the row it starts on: its top in open (sorted
// the same way) where the row above had the same run, else y.
void darkRuns(const MonoBitmap& bitmap, size_t y, const std::vector<OpenRun>& open,
              std::vector<OpenRun>& runs) {
    runs.clear();
    size_t above = 0;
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
        while (above < open.size() && open[above].first < start) {
            ++above;
        }
        const bool continues = above < open.size() && open[above].first == start && open[above].end == x;
        runs.push_back(OpenRun{start, x, continues ? open[above].top : y});
    }
}

}  // namespace

// Runs of one row are disjoint, so from the left they are also in the order of (first, end): both
// rows are walked once side by side.
std::vector<PixelBox> darkRectangles(const MonoBitmap& bitmap) {
    std::vector<PixelBox> rectangles;
    std::vector<OpenRun> open;
    std::vector<OpenRun> next;
    for (size_t y = 0; y <= bitmap.height(); ++y) {
        if (y < bitmap.height()) {
            darkRuns(bitmap, y, open, next);
        } else {
            next.clear();
        }
        // The runs of the row above that this row does not continue end here.
        size_t below = 0;
        for (const OpenRun& run : open) {
            while (below < next.size() && next[below].first < run.first) {
                ++below;
            }
            const bool continued =
                below < next.size() && next[below].first == run.first && next[below].end == run.end;
            if (!continued) {
                rectangles.push_back(PixelBox{run.first, run.top, run.end, y});
            }
        }
        std::swap(open, next);
    }
    return rectangles;
}

}  // namespace pmphost
