#pragma once

#include <cstddef>
#include <cstdio>

namespace pmphost {

// A one-line progress bar redrawn in place on a terminal: "[#########.........]  45/100".
class ProgressBar {
  public:
    ProgressBar(std::FILE* terminal, size_t total);

    void show(size_t done);
    // Clears the line, so that what follows starts on a clean one.
    void finish();

  private:
    std::FILE* out;
    size_t total;
};

}  // namespace pmphost
