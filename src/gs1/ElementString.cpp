#include "gs1/ElementString.h"

#include "gs1/Text.h"

namespace dmx::gs1 {

namespace {

constexpr size_t shortestAi = 2;
constexpr size_t longestAi = 4;

Problem syntaxProblem(std::string message) {
    Problem problem;
    problem.kind = Problem::Kind::Syntax;
    problem.reason = message;
    problem.message = std::move(message);
    return problem;
}

Problem unknownAi(std::string_view digits, size_t element) {
    Problem problem;
    problem.kind = Problem::Kind::UnknownAi;
    problem.ai = std::string(digits);
    problem.element = element;
    problem.message = "(" + problem.ai + ") is not an AI of the GS1 Barcode Syntax Dictionary";
    problem.reason = problem.message;
    return problem;
}

// The AI digits of an opening at text[at] ("(01)", "[01]"): their length, or 0 when there is none.
size_t aiDigitsAt(std::string_view text, size_t at, char close) {
    size_t end = at + 1;
    while (end < text.size() && end - at - 1 < longestAi + 1 && isDigit(text[end])) {
        ++end;
    }
    const size_t digits = end - at - 1;
    if (end >= text.size() || text[end] != close || digits < shortestAi || digits > longestAi) {
        return 0;
    }
    return digits;
}

// Both bracket forms; escapes tells whether "\(" stands for a "(" of data.
Problem parseBrackets(std::string_view text, Elements& out, char open, char close, bool escapes) {
    Elements elements;
    if (text.empty() || text[0] != open || aiDigitsAt(text, 0, close) == 0) {
        return syntaxProblem(std::string("an element string of this form starts with ") + open + "AI" +
                             close);
    }
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == open) {
            const size_t digits = aiDigitsAt(text, at, close);
            if (digits > 0) {
                const std::string_view ai = text.substr(at + 1, digits);
                const AiDefinition* definition = findAi(ai);
                if (definition == nullptr) {
                    return unknownAi(ai, elements.size() + 1);
                }
                elements.push_back({definition, std::string(ai), {}});
                at += digits + 2;
                continue;
            }
        }
        if (escapes && text[at] == '\\' && at + 1 < text.size() && text[at + 1] == open) {
            ++at;
        }
        elements.back().value += text[at];
        ++at;
    }
    out = std::move(elements);
    return {};
}

}  // namespace

InputForm inputFormOf(std::string_view text) {
    if (text.starts_with("(")) {
        return InputForm::Bracketed;
    }
    if (text.starts_with("[")) {
        return InputForm::Square;
    }
    // URI schemes are case-insensitive.
    if (startsWithIgnoringCase(text, "http://") || startsWithIgnoringCase(text, "https://")) {
        return InputForm::DigitalLink;
    }
    return InputForm::Raw;
}

Problem parseBracketed(std::string_view text, Elements& out) {
    return parseBrackets(text, out, '(', ')', true);
}

Problem parseSquare(std::string_view text, Elements& out) {
    return parseBrackets(text, out, '[', ']', false);
}

Problem parseRaw(std::string_view text, Elements& out, char separator) {
    Elements elements;
    size_t at = text.starts_with(separator) ? 1 : 0;
    if (at == text.size()) {
        return syntaxProblem("no element");
    }
    while (at < text.size()) {
        const size_t aiLength = aiPrefixLength(text.substr(at));
        if (aiLength == 0) {
            size_t digits = 0;
            while (at + digits < text.size() && digits < longestAi && isDigit(text[at + digits])) {
                ++digits;
            }
            if (digits < shortestAi) {
                return syntaxProblem("element " + std::to_string(elements.size() + 1) +
                                     " does not start with AI digits");
            }
            return unknownAi(text.substr(at, digits), elements.size() + 1);
        }
        const std::string_view ai = text.substr(at, aiLength);
        const AiDefinition* definition = findAi(ai);
        at += aiLength;
        size_t end = text.find(separator, at);
        if (definition->predefinedLength) {
            // The field's length is the AI's: whatever follows is the next element.
            end = std::min(text.size(), at + definition->maxDataLength());
        } else if (end == std::string_view::npos) {
            end = text.size();
        }
        elements.push_back({definition, std::string(ai), std::string(text.substr(at, end - at))});
        at = end;
        if (at < text.size() && text[at] == separator) {
            ++at;
            if (at == text.size()) {
                return syntaxProblem("a separator ends the data");
            }
        }
    }
    out = std::move(elements);
    return {};
}

Problem parseElementString(std::string_view text, Elements& out) {
    switch (inputFormOf(text)) {
        case InputForm::Bracketed:
            return parseBracketed(text, out);
        case InputForm::Square:
            return parseSquare(text, out);
        case InputForm::Raw:
            return parseRaw(text, out);
        case InputForm::DigitalLink:
            break;
    }
    return syntaxProblem("a GS1 Digital Link URI is not an element string");
}

std::string unbracketed(const Elements& elements, char separator) {
    std::string out;
    for (size_t k = 0; k < elements.size(); ++k) {
        out += elements[k].ai;
        out += elements[k].value;
        if (k + 1 < elements.size() && !elements[k].definition->predefinedLength) {
            out += separator;
        }
    }
    return out;
}

std::string bracketed(const Elements& elements, bool escapeParentheses) {
    std::string out;
    for (const Element& element : elements) {
        out += '(';
        out += element.ai;
        out += ')';
        for (const char c : element.value) {
            if (escapeParentheses && c == '(') {
                out += '\\';
            }
            out += c;
        }
    }
    return out;
}

}  // namespace dmx::gs1
