#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>

namespace pmphost {

// A one-line progress bar redrawn in place on a terminal: "[#########.........]  45/100", or only
// the count done ("45 done") when the total is not known in advance (input from a pipe).
class ProgressBar {
  public:
    ProgressBar(std::FILE* terminal, std::optional<size_t> total);

    void show(size_t done);
    // Clears the line, so that what follows starts on a clean one.
    void finish();

  private:
    std::FILE* out;
    std::optional<size_t> total;
};

}  // namespace pmphost
