// The size guard of --quiet-zone, on sizes no image of the plug-in reaches: a margin, and the image
// with it, must stay within 2147483647 pixels a side, and nothing may wrap on the way.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "image/BitmapTransforms.h"

namespace {

TEST(QuietZoneMargin, StaysWithinTheLargestImageSide) {
    constexpr size_t side = std::numeric_limits<int32_t>::max();
    constexpr size_t huge = std::numeric_limits<size_t>::max();
    struct Case {
        size_t moduleSize, modules, width, height;
        std::optional<size_t> margin;
    };
    const Case cases[] = {
        {4, 3, 40, 40, 12},
        {4, 0, 40, 40, 0},
        // The image exactly as wide as allowed, and one pixel more, in either direction.
        {1, (side - 41) / 2, 41, 10, (side - 41) / 2},
        {1, (side - 41) / 2 + 1, 41, 10, std::nullopt},
        {1, (side - 41) / 2 + 1, 10, 41, std::nullopt},
        // A margin alone beyond the limit, and factors whose product would wrap in 64 bits.
        {2147484, 1000, 10, 10, std::nullopt},
        {huge, 2, 10, 10, std::nullopt},
        {side + 1, 1, 10, 10, std::nullopt},
        {1, huge, 10, 10, std::nullopt},
        {1, 1, huge, 10, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.moduleSize << " x " << c.modules << " around " << c.width << " x " << c.height);
        EXPECT_EQ(pmphost::quietZoneMargin(c.moduleSize, c.modules, c.width, c.height), c.margin);
    }
}

}  // namespace
