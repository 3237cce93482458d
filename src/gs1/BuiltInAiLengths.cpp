#include "gs1/BuiltInAiLengths.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace dmx::gs1::builtin {

namespace {

// AIs firstAi..lastAi (numeric values) carry minLength..maxLength data bytes.
struct AiLengthRule {
    int32_t firstAi;
    int32_t lastAi;
    int32_t minLength;
    int32_t maxLength;
};

// clang-format off
constexpr auto aiLengthRules = std::to_array<AiLengthRule>({
    {20, 20, 2, 2},
    {422, 422, 3, 3}, {424, 426, 3, 3},
    {11, 13, 6, 6}, {15, 17, 6, 6}, {3100, 3699, 6, 6}, {8005, 8005, 6, 6}, {8100, 8100, 6, 6},
    {7003, 7003, 10, 10}, {8101, 8101, 10, 10},
    {410, 415, 13, 13}, {7001, 7001, 13, 13},
    {1, 2, 14, 14}, {8001, 8001, 14, 14},
    {0, 0, 18, 18}, {8017, 8018, 18, 18},
    {8102, 8102, 1, 2},
    {7004, 7004, 1, 4},
    {30, 30, 1, 6}, {242, 242, 1, 6},
    {37, 37, 1, 8},
    {8019, 8019, 1, 10},
    {8011, 8011, 1, 12},
    {3900, 3909, 1, 15}, {3920, 3929, 1, 15},
    {402, 402, 1, 17},
    {10, 10, 1, 20}, {21, 21, 1, 20}, {254, 254, 1, 20}, {420, 420, 1, 20}, {710, 713, 1, 20},
    {8002, 8002, 1, 20},
    {8020, 8020, 1, 25},
    {22, 22, 1, 29},
    {90, 90, 1, 30}, {240, 241, 1, 30}, {250, 251, 1, 30}, {400, 401, 1, 30}, {403, 403, 1, 30},
    {7002, 7002, 1, 30}, {8004, 8004, 1, 30}, {8007, 8007, 1, 30},
    {8110, 8110, 1, 70}, {8200, 8200, 1, 70},
    {91, 99, 1, 90},
    {421, 421, 3, 12},
    {423, 423, 3, 15},
    {3910, 3919, 3, 18}, {3930, 3939, 3, 18},
    {8006, 8006, 8, 12}, {8008, 8008, 8, 12},
    {255, 255, 13, 25},
    {253, 253, 13, 30},
    {8003, 8003, 14, 30},
});
// clang-format on

// The rules by first AI, for a binary search; they do not overlap, so the one that holds an AI is
// the only one.
constexpr auto rulesByFirstAi = [] {
    auto sorted = aiLengthRules;
    std::sort(sorted.begin(), sorted.end(),
              [](const AiLengthRule& a, const AiLengthRule& b) { return a.firstAi < b.firstAi; });
    return sorted;
}();
static_assert([] {
    for (size_t k = 0; k < rulesByFirstAi.size(); ++k) {
        const AiLengthRule& rule = rulesByFirstAi[k];
        if (rule.firstAi > rule.lastAi || (k > 0 && rulesByFirstAi[k - 1].lastAi >= rule.firstAi)) {
            return false;
        }
    }
    return true;
}());

// The AIs below this value, the usual ones, find their rule by a direct lookup.
constexpr int32_t directLookupLimit = 1000;
// Per AI below the limit, 1 + the index of its rule in rulesByFirstAi, or 0 for none.
constexpr auto ruleOfSmallAi = [] {
    std::array<uint8_t, directLookupLimit> rules{};
    for (size_t k = 0; k < rulesByFirstAi.size(); ++k) {
        const AiLengthRule& rule = rulesByFirstAi[k];
        for (int32_t ai = rule.firstAi; ai <= rule.lastAi && ai < directLookupLimit; ++ai) {
            rules[static_cast<size_t>(ai)] = static_cast<uint8_t>(k + 1);
        }
    }
    return rules;
}();
static_assert(rulesByFirstAi.size() < 255);

// The rule that holds the AI, or nothing.
const AiLengthRule* ruleOf(int32_t ai) {
    if (ai >= 0 && ai < directLookupLimit) {
        const uint8_t entry = ruleOfSmallAi[static_cast<size_t>(ai)];
        return entry == 0 ? nullptr : &rulesByFirstAi[entry - 1u];
    }
    // The last rule that starts at or before the AI is the only one that can hold it.
    const auto after =
        std::upper_bound(rulesByFirstAi.begin(), rulesByFirstAi.end(), ai,
                         [](int32_t value, const AiLengthRule& rule) { return value < rule.firstAi; });
    if (after == rulesByFirstAi.begin() || ai > (after - 1)->lastAi) {
        return nullptr;
    }
    return &*(after - 1);
}

}  // namespace

bool hasAi(int32_t ai) {
    return ruleOf(ai) != nullptr;
}

bool takesLength(int32_t ai, int32_t length) {
    const AiLengthRule* const rule = ruleOf(ai);
    return rule != nullptr && length >= rule->minLength && length <= rule->maxLength;
}

}  // namespace dmx::gs1::builtin
