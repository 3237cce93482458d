// The encodation search's memory of its steps: a row's shape gives the row back, a step is found
// only by its whole key, and a cleared cache holds nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "compaction/StepCache.h"

namespace {

using namespace dmx::encodation;

using Costs = std::array<int32_t, stateCount>;

// A row around an AsciiPlain cost of 40, with the given states changed.
Costs row(std::initializer_list<std::pair<uint8_t, int32_t>> changed) {
    Costs cost;
    cost.fill(41);
    cost[AsciiPlain] = 40;
    for (const auto& [state, value] : changed) {
        cost[state] = value;
    }
    return cost;
}

TEST(StepCache, ShapesGiveTheirRowsBackAtAnyCost) {
    const std::vector<Costs> rows = {
        row({}),
        // States below AsciiPlain, as far as shapes reach, and far above it.
        row({{C40Pending1, 40 - 32}, {TextPending0, 37}, {Base256Run, 40 + 222}}),
        // States no way reaches.
        row({{X12Pending2, unreachable}, {EdifactPending2, unreachable + 5}, {Base256Run, unreachable}}),
    };
    StepCache cache;
    cache.clear();
    std::vector<StepCache::ShapeId> ids;
    for (const Costs& cost : rows) {
        const StepCache::ShapeId id = cache.shapeOf(cost);
        ASSERT_NE(id, StepCache::noShape);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0) << "rows of other shapes share a number";
        ids.push_back(id);
        // The same shape 100 codewords later.
        Costs later = cost;
        for (int32_t& c : later) {
            c = c >= unreachable / 2 ? unreachable : c + 100;
        }
        EXPECT_EQ(cache.shapeOf(later), id);
        Costs restored{};
        cache.restore(id, later[AsciiPlain], restored);
        EXPECT_EQ(restored, later);
        EXPECT_EQ(cache.leastOf(id, later[AsciiPlain]), *std::min_element(later.begin(), later.end()));
    }
}

TEST(StepCache, RowsBeyondTheShapesHaveNone) {
    StepCache cache;
    cache.clear();
    EXPECT_EQ(cache.shapeOf(row({{C40Pending1, 40 - 33}})), StepCache::noShape);
    EXPECT_EQ(cache.shapeOf(row({{TextPending0, 40 + 223}})), StepCache::noShape);
}

TEST(StepCache, StepsAreFoundByTheirWholeKey) {
    StepCache cache;
    cache.clear();
    const StepCache::ShapeId shape = cache.shapeOf(row({}));
    const StepCache::ShapeId other = cache.shapeOf(row({{TextPending0, 45}}));
    constexpr uint16_t kind = 0x1249;
    uint64_t key = 0;
    ASSERT_TRUE(StepCache::keyOf(shape, 7, kind, other, 3, true, key));
    cache.store({key, other, 2, true, Decisions{1, 2, 3, 4}});
    const StepCache::Step* found = cache.find(key);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->shape, other);
    EXPECT_EQ(found->decided.latched, 4);

    struct Case {
        StepCache::ShapeId before;
        int32_t run;
        uint16_t kind;
        StepCache::ShapeId pairBefore;
        int32_t pairLower;
        bool pair;
    };
    // Each differs in one part, the run in its class (none, short, reaching 250 bytes, past it).
    for (const Case& c : {Case{other, 7, kind, other, 3, true}, Case{shape, 0, kind, other, 3, true},
                          Case{shape, 249, kind, other, 3, true}, Case{shape, 250, kind, other, 3, true},
                          Case{shape, 7, kind ^ 1, other, 3, true}, Case{shape, 7, kind, shape, 3, true},
                          Case{shape, 7, kind, other, 4, true}, Case{shape, 7, kind, other, 3, false}}) {
        uint64_t otherKey = 0;
        ASSERT_TRUE(StepCache::keyOf(c.before, c.run, c.kind, c.pairBefore, c.pairLower, c.pair, otherKey));
        EXPECT_EQ(cache.find(otherKey), nullptr) << c.run << " " << c.kind << " " << c.pairLower;
    }
    // Runs of one class share the step.
    uint64_t sameClass = 0;
    ASSERT_TRUE(StepCache::keyOf(shape, 248, kind, other, 3, true, sameClass));
    EXPECT_EQ(sameClass, key);

    // No key without the shapes, nor for a pair whose row lies too far below.
    EXPECT_FALSE(StepCache::keyOf(StepCache::noShape, 0, kind, other, 0, false, key));
    EXPECT_FALSE(StepCache::keyOf(shape, 0, kind, StepCache::noShape, 0, true, key));
    EXPECT_FALSE(StepCache::keyOf(shape, 0, kind, other, 224, true, key));
}

TEST(StepCache, FullUntilCleared) {
    StepCache cache;
    cache.clear();
    uint64_t key = 0;
    ASSERT_TRUE(StepCache::keyOf(cache.shapeOf(row({})), 0, 1, 0, 0, false, key));
    cache.store({key, 0, 0, false, Decisions{}});
    // Shapes of every cost of one state, until no more fit.
    for (int32_t above = -32; !cache.full(); ++above) {
        ASSERT_LE(above, 222);
        ASSERT_NE(cache.shapeOf(row({{Base256Run, 40 + above}})), StepCache::noShape);
    }
    cache.clear();
    EXPECT_FALSE(cache.full());
    EXPECT_EQ(cache.find(key), nullptr);
}

}  // namespace
