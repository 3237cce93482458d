#include "gs1lint/Gs1Lint.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "gs1/AiTable.h"
#include "gs1/BuiltInAiLengths.h"
#include "gs1/ElementString.h"
#include "gs1/Text.h"
#include "gs1lint/Gs1Message.h"

namespace pmphost {
namespace {

// One element as split from the message: "(" AI ")" data.
struct Element {
    size_t start = 0;  // its opening parenthesis
    std::string_view digits;
    unsigned value = 0;
    size_t dataStart = 0;
    size_t dataEnd = 0;
    std::vector<size_t> groupsAsData;  // opening parentheses of AI-like groups taken as data
};

// The dictionary's AI with the value of the digits as written (the plug-in's built-in table takes
// "(001)" as AI 01), or null; own receives its digits as GS1 writes them.
const dmx::gs1::AiDefinition* definitionOf(unsigned value, std::string& own) {
    for (size_t width = 2; width <= 4; ++width) {
        std::string digits = std::to_string(value);
        if (digits.size() > width) {
            continue;
        }
        digits.insert(0, width - digits.size(), '0');
        if (const dmx::gs1::AiDefinition* definition = dmx::gs1::findAi(digits)) {
            own = std::move(digits);
            return definition;
        }
    }
    return nullptr;
}

// For a four-digit AI the dictionary does not have: the entry of the AIs that share its first three
// digits (3100 to 3105 for 3109), or null.
const dmx::gs1::AiDefinition* familyOf(std::string_view digits) {
    if (digits.size() != 4) {
        return nullptr;
    }
    for (const dmx::gs1::AiDefinition& definition : dmx::gs1::aiDefinitions) {
        if (std::string_view(definition.first).size() == 4 &&
            std::string_view(definition.first).substr(0, 3) == digits.substr(0, 3)) {
            return &definition;
        }
    }
    return nullptr;
}

unsigned digitValue(char c) {
    return static_cast<unsigned>(c - '0');
}

bool isAiDigits(std::string_view text) {
    return text.size() >= 2 && text.size() <= 4 && dmx::gs1::allDigits(text);
}

unsigned numberOf(std::string_view digits) {
    unsigned value = 0;
    for (const char c : digits) {
        value = value * 10 + digitValue(c);
    }
    return value;
}

// The first bytes of the text, as they can be shown in one line: bytes that cannot as \xHH.
std::string shown(std::string_view text) {
    constexpr size_t limit = 32;
    std::string result;
    for (const char c : text.substr(0, limit)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= ' ' && byte < 127) {
            result += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            result += hex;
        }
    }
    return text.size() > limit ? result + "..." : result;
}

std::string quoted(std::string_view text) {
    std::string result = "'";
    result += shown(text);
    result += '\'';
    return result;
}

// "(01)". Here and in quoted, appended piece by piece: g++ 12 warns wrongly (-Wrestrict) about
// "(" + std::string.
std::string inParentheses(std::string_view digits) {
    std::string text = "(";
    text += digits;
    text += ')';
    return text;
}

// Whether the current field may end at this length: the rule by which the plug-in tells an AI that
// follows from a parenthesised group inside the data, with the lengths of its built-in table. An
// AI that table does not have ends at any length here (the plug-in refuses the string, and the
// checks name the AI).
bool fieldMayEnd(unsigned value, size_t length) {
    const auto ai = static_cast<int32_t>(value);
    constexpr auto largest = static_cast<size_t>(std::numeric_limits<int32_t>::max());  // no AI takes as many
    return length > 0 &&
           (!dmx::gs1::builtin::hasAi(ai) ||
            dmx::gs1::builtin::takesLength(ai, static_cast<int32_t>(std::min(length, largest))));
}

class Checker {
  public:
    explicit Checker(std::string_view text) : message(text) {}

    std::vector<Gs1Finding> run() {
        if (!message.empty() && split()) {
            for (size_t index = 0; index < elements.size(); ++index) {
                checkAi(index);
                checkData(index);
            }
            checkAssociations();
        }
        std::stable_sort(findings.begin(), findings.end(),
                         [](const Gs1Finding& a, const Gs1Finding& b) { return a.byte < b.byte; });
        return std::move(findings);
    }

    // After run: where each element starts (its opening parenthesis), and its AI as written.
    std::vector<size_t> elementStarts() const {
        std::vector<size_t> starts;
        for (const Element& element : elements) {
            starts.push_back(element.start);
        }
        return starts;
    }
    std::string aiOf(size_t index) const { return inParentheses(elements[index].digits); }

    // The element string as a reader passes it on, or nothing when it cannot be split: AI digits
    // and data, a GS after each field that another element follows unless its AI has a predefined
    // length (GS1 General Specifications, by the AI's first two digits), and a '@' of the data,
    // which the plug-in writes as FNC1, as GS too.
    // The AIs (numeric values) of the elements, or nothing when the string cannot be split.
    std::optional<std::vector<unsigned>> ais() {
        if (message.empty() || !split()) {
            return std::nullopt;
        }
        std::vector<unsigned> values;
        for (const Element& element : elements) {
            values.push_back(element.value);
        }
        return values;
    }

    std::optional<std::string> transmission() {
        if (message.empty() || !split()) {
            return std::nullopt;
        }
        constexpr std::string_view predefined[] = {"00", "01", "02", "03", "04", "11", "12", "13",
                                                   "14", "15", "16", "17", "18", "19", "20", "31",
                                                   "32", "33", "34", "35", "36", "41"};
        std::string out;
        for (size_t index = 0; index < elements.size(); ++index) {
            const Element& element = elements[index];
            std::string data(message.substr(element.dataStart, element.dataEnd - element.dataStart));
            std::replace(data.begin(), data.end(), '@', '\x1D');
            out += std::string(element.digits) + data;
            const std::string_view prefix = element.digits.substr(0, 2);
            if (index + 1 < elements.size() &&
                std::find(std::begin(predefined), std::end(predefined), prefix) == std::end(predefined)) {
                out += '\x1D';
            }
        }
        return out;
    }

  private:
    // Splits the message into elements as the plug-in does; false, with a finding, where it cannot.
    bool split() {
        if (message.front() != '(') {
            return fail(0, "an element string starts with '(' and an AI, such as (01)");
        }
        constexpr size_t none = std::string_view::npos;
        size_t open = 0;
        for (size_t i = 1; i < message.size(); ++i) {
            const char c = message[i];
            if (c == '(') {
                if (open == 0) {
                    return fail(i, "'(' inside the first AI");
                }
                open = i;  // an earlier pending '(' is data
            } else if (c == ')' && open != none) {
                const std::string_view candidate = message.substr(open + 1, i - open - 1);
                if (!isAiDigits(candidate)) {
                    if (open == 0) {
                        return fail(0, quoted(message.substr(0, i + 1)) + " is not an AI of 2 to 4 digits");
                    }
                    open = none;
                    continue;
                }
                if (open > 0) {
                    Element& current = elements.back();
                    if (!fieldMayEnd(current.value, open - current.dataStart)) {
                        current.groupsAsData.push_back(open);
                        open = none;
                        continue;
                    }
                    current.dataEnd = open;
                }
                elements.push_back({open, candidate, numberOf(candidate), i + 1, message.size(), {}});
                open = none;
            }
        }
        if (open == 0) {
            return fail(0, "the first AI is not closed with ')'");
        }
        return true;
    }

    bool fail(size_t byte, std::string fault) {
        findings.push_back({byte, 1, "", std::move(fault), true});
        return false;
    }

    void add(size_t index, size_t byte, std::string fault, bool structural) {
        findings.push_back({byte, index + 1, aiOf(index), std::move(fault), structural});
    }

    void checkAi(size_t index) {
        const Element& element = elements[index];
        std::string own;
        const dmx::gs1::AiDefinition* definition = definitionOf(element.value, own);
        if (definition == nullptr) {
            const dmx::gs1::AiDefinition* family = familyOf(element.digits);
            std::string fault = "unknown AI";
            if (family != nullptr) {
                fault += "; AIs ";
                fault += family->first;
                fault += " to ";
                fault += family->last;
                fault += ": ";
                fault += family->title();
            }
            add(index, element.start, std::move(fault), true);
        } else if (element.digits.size() > own.size()) {
            // The plug-in takes the AI by its value and encodes its digits as written.
            add(index, element.start,
                "AI " + own + " written with " + std::to_string(element.digits.size()) +
                    " digits: " + readersSee(element),
                false);
        }
        size_t& first = firstElementWith[element.value];
        if (first == 0) {
            first = index + 1;
        } else {
            add(index, element.start, "repeats the AI of element " + std::to_string(first), false);
        }
        for (const size_t group : element.groupsAsData) {
            add(index, group, quoted(inParentheses(aiDigitsAt(group))) + " is taken as data, not as an AI",
                false);
        }
    }

    // What a reader makes of the AI's digits as written followed by the data (enough of it to show).
    std::string readersSee(const Element& element) const {
        const std::string stream = std::string(element.digits) + std::string(data(element).substr(0, 64));
        for (size_t length = 2; length <= 4 && length <= stream.size(); ++length) {
            const std::string_view prefix = std::string_view(stream).substr(0, length);
            if (!dmx::gs1::allDigits(prefix)) {
                break;
            }
            if (dmx::gs1::findAi(prefix) != nullptr) {
                return "readers see " + inParentheses(prefix) +
                       shown(std::string_view(stream).substr(length));
            }
        }
        return "readers see another AI";
    }

    std::string_view aiDigitsAt(size_t open) const {
        const size_t close = message.find(')', open);
        return message.substr(open + 1, close - open - 1);
    }

    std::string_view data(const Element& element) const {
        return message.substr(element.dataStart, element.dataEnd - element.dataStart);
    }

    // The dictionary's checks of the element's data: its length, each component's characters and
    // the linters the dictionary names for it.
    void checkData(size_t index) {
        const Element& element = elements[index];
        std::string own;
        const dmx::gs1::AiDefinition* definition = definitionOf(element.value, own);
        if (definition == nullptr) {
            return;
        }
        const std::string_view field = data(element);
        const dmx::gs1::Problem problem =
            dmx::gs1::checkElement({definition, std::move(own), std::string(field)}, index + 1);
        if (!problem) {
            return;
        }
        std::string fault = problem.reason;
        if (fault.starts_with("'@'")) {
            fault += "; the plug-in encodes it as FNC1, a field separator";
        }
        // The plug-in refuses control bytes and bytes above 127 anywhere, and lengths its table
        // does not take.
        const bool refusedBytes = std::any_of(field.begin(), field.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < ' ' || byte > 127;
        });
        add(index, element.dataStart + problem.offset, std::move(fault),
            refusedBytes || problem.kind == dmx::gs1::Problem::Kind::Length);
    }

    // The dictionary's mandatory associations and invalid pairings, over the elements it knows.
    void checkAssociations() {
        dmx::gs1::Elements known;
        std::vector<size_t> indexes;
        for (size_t index = 0; index < elements.size(); ++index) {
            std::string own;
            if (const dmx::gs1::AiDefinition* definition = definitionOf(elements[index].value, own)) {
                known.push_back({definition, std::move(own), std::string(data(elements[index]))});
                indexes.push_back(index);
            }
        }
        if (known.empty()) {
            return;
        }
        for (const dmx::gs1::Problem& problem : dmx::gs1::findProblems(known, false)) {
            using Kind = dmx::gs1::Problem::Kind;
            if (problem.kind == Kind::Requires || problem.kind == Kind::Excludes) {
                const size_t index = indexes[problem.element - 1];
                add(index, elements[index].start, problem.reason, false);
            }
        }
    }

    std::string_view message;
    std::vector<Element> elements;
    std::vector<Gs1Finding> findings;
    // By AI value (at most 4 digits): the number of the first element with it, or 0.
    std::vector<size_t> firstElementWith = std::vector<size_t>(10000, 0);
};

}  // namespace

std::string describeGs1Finding(const Gs1Finding& finding) {
    return (finding.ai.empty() ? "" : finding.ai + " ") + "at byte " + std::to_string(finding.byte) +
           " (element " + std::to_string(finding.element) + "): " + finding.fault;
}

std::vector<Gs1Finding> checkGs1ElementString(std::string_view message) {
    return Checker(message).run();
}

std::optional<std::string> gs1Transmission(std::string_view message) {
    return Checker(message).transmission();
}

Gs1Review reviewGs1Message(std::string_view message, Gs1Checking checking, std::string_view stem) {
    Gs1Review review;
    if (checking == Gs1Checking::off) {
        return review;
    }
    if (checking == Gs1Checking::dictionary || checking == Gs1Checking::digitalLink) {
        Gs1Message prepared = checking == Gs1Checking::dictionary ? prepareGs1Message(message)
                                                                  : prepareDigitalLink(message, stem);
        if (prepared.refusal) {
            review.refusal = std::move(prepared.refusal);
        } else {
            review.message = std::move(prepared.text);
            review.readable = std::move(prepared.readable);
        }
        return review;
    }
    const std::vector<Gs1Finding> findings = checkGs1ElementString(message);
    for (const Gs1Finding& finding : findings) {
        review.warnings.push_back(describeGs1Finding(finding));
    }
    if (checking == Gs1Checking::refuse && !findings.empty()) {
        review.refusal =
            "the element string does not pass the GS1 checks (--gs1-strict): " + review.warnings.front();
    }
    return review;
}

std::vector<size_t> gs1ElementStarts(std::string_view message) {
    Checker checker(message);
    checker.run();
    return checker.elementStarts();
}

std::string locateGs1Refusal(std::string_view message, const std::function<bool(std::string_view)>& refuses) {
    Checker checker(message);
    const std::vector<Gs1Finding> findings = checker.run();
    const std::vector<size_t> starts = checker.elementStarts();
    if (starts.empty()) {
        return findings.empty() ? std::string() : describeGs1Finding(findings.front());
    }
    // The whole string, the last prefix, is refused; find the first refused one.
    size_t low = 0;
    size_t high = starts.size() - 1;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (refuses(message.substr(0, starts[middle + 1]))) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    const size_t element = low + 1;
    const auto reason = std::find_if(findings.begin(), findings.end(), [element](const Gs1Finding& finding) {
        return finding.element == element && finding.structural;
    });
    if (reason != findings.end()) {
        return describeGs1Finding(*reason);
    }
    return describeGs1Finding(
        {starts[low], element, checker.aiOf(low), "the plug-in does not take this element", true});
}

}  // namespace pmphost
