// Lengths to pixels: length x resolution + 0.5, truncated toward zero, with every value that has no
// 32-bit result mapped to INT32_MIN.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "encoder/DataMatrixEncoder.h"

namespace {

TEST(PixelRounding, TruncatesTheRoundedProduct) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double length;
        double resolution;
        int32_t pixels;
    };
    const Case cases[] = {
        {0.01333333, 300.0, 4},  // 4.499999
        {0.01333333, 72.0, 1},   // 1.45999976
        {0.001, 300.0, 0},       // 0.8
        {1.0, 300.0, 300},
        {0.0, 300.0, 0},
        {-0.1, 300.0, -29},  // -29.5 truncates toward zero
        {-0.001, 300.0, 0},  // 0.2
        {1.5, 1.0, 2},
        // Products that round to a half in double but stay below it in extended precision.
        {0.015, 300.0, 5},
        {0.7, 5.0, 4},
        {0.15, 10.0, 2},
        // Around the limits of int32 (all these doubles are exact).
        {2147483646.5, 1.0, 2147483647},
        {2147483647.0, 1.0, 2147483647},    // 2147483647.5
        {2147483647.5, 1.0, INT32_MIN},     // 2^31
        {-2147483648.0, 1.0, -2147483647},  // -2147483647.5
        {-2147483649.0, 1.0, INT32_MIN},    // -2147483648.5 truncates to INT32_MIN itself
        {-2147483649.5, 1.0, INT32_MIN},    // -2147483649 has no int32 value
        {1e300, 1e300, INT32_MIN},
        {1.0, infinity, INT32_MIN},
        {-1.0, infinity, INT32_MIN},
        {0.0, infinity, INT32_MIN},  // NaN
        {1.0, notANumber, INT32_MIN},
        {notANumber, 300.0, INT32_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dmx::DataMatrixEncoder::toPixels(c.length, c.resolution), c.pixels)
            << c.length << " x " << c.resolution;
    }
}

}  // namespace
