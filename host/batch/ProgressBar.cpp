#include "batch/ProgressBar.h"

#include <algorithm>
#include <string>

namespace pmphost {
namespace {
constexpr size_t barWidth = 40;
}

ProgressBar::ProgressBar(std::FILE* terminal, std::optional<size_t> count) : out(terminal), total(count) {}

void ProgressBar::show(size_t done) {
    std::string line = "\r";
    if (total) {
        // More done than counted: the input grew while it was read.
        const size_t filled = *total == 0 ? barWidth : std::min(done, *total) * barWidth / *total;
        line.append("[").append(filled, '#').append(barWidth - filled, '.').append("] ");
        line.append(std::to_string(done)).append("/").append(std::to_string(*total));
    } else {
        line.append(std::to_string(done)).append(" done");
    }
    std::fputs(line.c_str(), out);
    std::fflush(out);
}

void ProgressBar::finish() {
    const std::string blank = "\r" + std::string(barWidth + 48, ' ') + "\r";
    std::fputs(blank.c_str(), out);
    std::fflush(out);
}

}  // namespace pmphost
