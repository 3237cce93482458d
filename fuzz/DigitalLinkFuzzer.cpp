// GS1 Digital Link URIs: whatever the input, the parser answers with elements or a reason. An
// accepted URI's elements give a canonical URI, which reads back to the same elements and is its
// own canonical form.
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "Gs1Elements.h"
#include "gs1/DigitalLink.h"

namespace gs1 = dmx::gs1;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dmxfuzz::FuzzInput input(data, size);
    const std::vector<uint8_t> bytes = input.rest();
    const std::string uri(bytes.begin(), bytes.end());
    gs1::Elements elements;
    const gs1::Problem problem = gs1::parseDigitalLink(uri, elements);
    if (problem) {
        if (problem.message.empty()) {
            dmxfuzz::failGs1("a refusal without a reason", uri);
        }
        return 0;
    }
    std::string canonical;
    if (gs1::toDigitalLink(elements, gs1::defaultDigitalLinkStem, canonical)) {
        dmxfuzz::failGs1("accepted elements have no URI", uri);
    }
    gs1::Elements again;
    if (gs1::parseDigitalLink(canonical, again) ||
        dmxfuzz::sortedElements(again) != dmxfuzz::sortedElements(elements)) {
        dmxfuzz::failGs1("the canonical URI does not read back", canonical);
    }
    std::string twice;
    if (gs1::toDigitalLink(again, gs1::defaultDigitalLinkStem, twice) || twice != canonical) {
        dmxfuzz::failGs1("the canonical URI is not its own canonical form", canonical);
    }
    return 0;
}
