#include "ProgressBar.h"

#include <string>

namespace pmphost {
namespace {
constexpr size_t barWidth = 40;
}

ProgressBar::ProgressBar(std::FILE* terminal, size_t count) : out(terminal), total(count) {}

void ProgressBar::show(size_t done) {
    const size_t filled = total == 0 ? barWidth : done * barWidth / total;
    const std::string bar = std::string(filled, '#') + std::string(barWidth - filled, '.');
    const std::string line = "\r[" + bar + "] " + std::to_string(done) + "/" + std::to_string(total);
    std::fputs(line.c_str(), out);
    std::fflush(out);
}

void ProgressBar::finish() {
    const std::string blank = "\r" + std::string(barWidth + 48, ' ') + "\r";
    std::fputs(blank.c_str(), out);
    std::fflush(out);
}

}  // namespace pmphost
