// The GS1 syntax component's element-string parsers and the plug-in's dictionary path. The first
// input byte picks the form of the rest: 0 bracketed "(AI)", 1 square "[AI]", 2 raw with GS
// separators, 3 the plug-in's rewrite. Every string the dictionary accepts must read back the same
// from each form it is written in, bracketed and raw, and through its Digital Link URI when it has
// one; the plug-in's rewrite must be the raw form with the plug-in's separator.
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "Gs1Elements.h"
#include "compaction/Gs1ElementString.h"
#include "gs1/DigitalLink.h"
#include "gs1/ElementString.h"

namespace {

namespace gs1 = dmx::gs1;

bool same(const gs1::Elements& a, const gs1::Elements& b) {
    return gs1::bracketed(a, true) == gs1::bracketed(b, true);
}

void checkAccepted(const gs1::Elements& elements) {
    const std::string bracketed = gs1::bracketed(elements, true);
    gs1::Elements again;
    if (gs1::parseBracketed(bracketed, again) || !same(again, elements)) {
        dmxfuzz::failGs1("bracketed form does not read back", bracketed);
    }
    const std::string raw = gs1::unbracketed(elements);
    if (gs1::parseRaw(raw, again) || !same(again, elements)) {
        dmxfuzz::failGs1("raw form does not read back", bracketed);
    }
    std::string uri;
    if (!gs1::toDigitalLink(elements, gs1::defaultDigitalLinkStem, uri)) {
        if (gs1::parseDigitalLink(uri, again) ||
            dmxfuzz::sortedElements(again) != dmxfuzz::sortedElements(elements)) {
            dmxfuzz::failGs1("Digital Link URI does not read back", uri);
        }
    }
    const std::string_view text = bracketed;
    const dmx::ByteVector message(text.begin(), text.end());
    // A sequence part is held to fewer rules than a whole message: what one takes, the other does.
    for (const dmx::Gs1Scope scope : {dmx::Gs1Scope::WholeMessage, dmx::Gs1Scope::SequencePart}) {
        dmx::ByteVector rewritten;
        if (!dmx::parseGs1ElementStringByDictionary(message, scope, rewritten)) {
            dmxfuzz::failGs1("the plug-in refuses an accepted string", bracketed);
        }
        if (std::string(rewritten.begin(), rewritten.end()) != gs1::unbracketed(elements, '@')) {
            dmxfuzz::failGs1("the plug-in's rewrite is not the raw form", bracketed);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dmxfuzz::FuzzInput input(data, size);
    const uint8_t form = input.byte() % 4;
    const std::vector<uint8_t> rest = input.rest();
    const std::string text(rest.begin(), rest.end());
    gs1::Elements elements;
    gs1::Problem problem;
    switch (form) {
        case 0:
            problem = gs1::parseBracketed(text, elements);
            break;
        case 1:
            problem = gs1::parseSquare(text, elements);
            break;
        case 2:
            problem = gs1::parseRaw(text, elements);
            break;
        default: {
            for (const dmx::Gs1Scope scope : {dmx::Gs1Scope::WholeMessage, dmx::Gs1Scope::SequencePart}) {
                dmx::ByteVector out{1, 2, 3};
                const dmx::ByteVector before = out;
                if (!dmx::parseGs1ElementStringByDictionary(rest, scope, out) && out != before) {
                    dmxfuzz::failGs1("a refusal wrote the output", text);
                }
            }
            return 0;
        }
    }
    if (!problem && !gs1::validate(elements)) {
        checkAccepted(elements);
    }
    if (problem && problem.message.empty()) {
        dmxfuzz::failGs1("a problem without a message", text);
    }
    return 0;
}
