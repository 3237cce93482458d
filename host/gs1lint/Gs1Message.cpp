#include "gs1lint/Gs1Message.h"

#include "gs1/DigitalLink.h"
#include "gs1/ElementString.h"

namespace pmphost {
namespace {

// Appended piece by piece: g++ 12 warns wrongly (-Wrestrict) about "..." + std::string.
std::string describe(std::string_view what, const dmx::gs1::Problem& problem) {
    std::string text(what);
    if (problem.element != 0) {
        text += "element ";
        text += std::to_string(problem.element);
        text += ": ";
    }
    text += problem.message;
    return text;
}

// The elements of the message in whichever form it is written, checked; a refusal otherwise.
std::optional<std::string> readElements(std::string_view message, dmx::gs1::Elements& elements) {
    using dmx::gs1::InputForm;
    const bool uri = dmx::gs1::inputFormOf(message) == InputForm::DigitalLink;
    const dmx::gs1::Problem problem =
        uri ? dmx::gs1::parseDigitalLink(message, elements) : dmx::gs1::parseElementString(message, elements);
    if (problem) {
        return describe(uri ? "not a valid GS1 Digital Link URI: " : "not a valid GS1 element string: ",
                        problem);
    }
    if (const dmx::gs1::Problem invalid = dmx::gs1::validate(elements)) {
        return describe("not a valid GS1 element string: ", invalid);
    }
    return std::nullopt;
}

}  // namespace

Gs1Message prepareGs1Message(std::string_view message) {
    dmx::gs1::Elements elements;
    if (auto refusal = readElements(message, elements)) {
        return {{}, {}, std::move(refusal)};
    }
    return {dmx::gs1::bracketed(elements, true), dmx::gs1::bracketed(elements, false), std::nullopt};
}

std::vector<size_t> sentElementStarts(std::string_view sent) {
    dmx::gs1::Elements elements;
    if (dmx::gs1::parseBracketed(sent, elements)) {
        return {};
    }
    std::vector<size_t> starts;
    size_t at = 0;
    for (const dmx::gs1::Element& element : elements) {
        starts.push_back(at);
        at += dmx::gs1::bracketed({element}, true).size();
    }
    // Written otherwise (a "(" of data not escaped), the lengths are not the text's.
    return at == sent.size() ? starts : std::vector<size_t>();
}

Gs1Message prepareDigitalLink(std::string_view message, std::string_view stem) {
    dmx::gs1::Elements elements;
    if (auto refusal = readElements(message, elements)) {
        return {{}, {}, std::move(refusal)};
    }
    std::string uri;
    if (const dmx::gs1::Problem problem = dmx::gs1::toDigitalLink(elements, stem, uri)) {
        return {{}, {}, describe("no GS1 Digital Link URI for this element string: ", problem)};
    }
    return {uri, dmx::gs1::bracketed(elements, false), std::nullopt};
}

}  // namespace pmphost
