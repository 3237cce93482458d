// GS1 Digital Link URIs: whatever the input, the parser answers with elements or a reason. An
// accepted URI's elements give a canonical URI, which reads back to the same elements and is its
// own canonical form.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "FuzzInput.h"
#include "gs1/DigitalLink.h"

namespace {

namespace gs1 = dmx::gs1;

[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "Digital Link invariant broken: %s: %s\n", what, text.c_str());
    std::abort();
}

std::vector<std::pair<std::string, std::string>> sorted(const gs1::Elements& elements) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const gs1::Element& element : elements) {
        pairs.emplace_back(element.ai, element.value);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dmxfuzz::FuzzInput input(data, size);
    const std::vector<uint8_t> bytes = input.rest();
    const std::string uri(bytes.begin(), bytes.end());
    gs1::Elements elements;
    const gs1::Problem problem = gs1::parseDigitalLink(uri, elements);
    if (problem) {
        if (problem.message.empty()) {
            fail("a refusal without a reason", uri);
        }
        return 0;
    }
    std::string canonical;
    if (gs1::toDigitalLink(elements, gs1::defaultDigitalLinkStem, canonical)) {
        fail("accepted elements have no URI", uri);
    }
    gs1::Elements again;
    if (gs1::parseDigitalLink(canonical, again) || sorted(again) != sorted(elements)) {
        fail("the canonical URI does not read back", canonical);
    }
    std::string twice;
    if (gs1::toDigitalLink(again, gs1::defaultDigitalLinkStem, twice) || twice != canonical) {
        fail("the canonical URI is not its own canonical form", canonical);
    }
    return 0;
}
