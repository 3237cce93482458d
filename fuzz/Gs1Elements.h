#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "gs1/ElementString.h"

namespace dmxfuzz {

// Stops the fuzzer on a broken invariant, with what broke and the text it broke on.
[[noreturn]] inline void failGs1(const char* what, const std::string& text) {
    std::fprintf(stderr, "GS1 invariant broken: %s: %s\n", what, text.c_str());
    std::abort();
}

// The elements as sorted (AI, data) pairs, each once: a Digital Link URI holds them in an order of
// its own, and an element that repeats another only once.
inline std::vector<std::pair<std::string, std::string>> sortedElements(const dmx::gs1::Elements& elements) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const dmx::gs1::Element& element : elements) {
        pairs.emplace_back(element.ai, element.value);
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

}  // namespace dmxfuzz
