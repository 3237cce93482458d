#pragma once

#include <cstdint>
#include <memory>

namespace dmx {

// The module matrix of one symbol: one byte per module, 1 dark, 0 light, rows from the top.
class DataMatrixMatrix {
  public:
    int32_t cols = 0;
    int32_t rows = 0;
    std::unique_ptr<uint8_t[]> modules;
};

}  // namespace dmx
