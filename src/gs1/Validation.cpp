#include <string>
#include <utility>
#include <vector>

#include "gs1/ElementString.h"
#include "gs1/Linters.h"
#include "gs1/Text.h"

namespace dmx::gs1 {

namespace {

using std::string_view;

std::string shownElement(const Element& element) {
    return "(" + std::string(element.ai) + ")" + element.value;
}

Problem elementProblem(Problem::Kind kind, const Element& element, size_t position, std::string message) {
    Problem problem;
    problem.kind = kind;
    problem.ai = std::string(element.ai);
    problem.element = position;
    problem.reason = message;
    problem.message = std::move(message);
    return problem;
}

// A problem of the element's own data, from offset on: the message shows the element first.
Problem dataProblem(Problem::Kind kind, const Element& element, size_t position, size_t offset,
                    std::string reason) {
    Problem problem = elementProblem(kind, element, position, shownElement(element) + ": " + reason);
    problem.reason = std::move(reason);
    problem.offset = offset;
    return problem;
}

// The data of each component in turn, by the component rules of the dictionary; a Length problem
// when the data does not split into them.
Problem checkComponents(const Element& element, size_t position) {
    const AiDefinition& definition = *element.definition;
    const string_view data = element.value;
    const std::string name = "(" + element.ai + ")";
    if (data.size() < definition.minDataLength() || data.size() > definition.maxDataLength()) {
        const size_t low = definition.minDataLength();
        const size_t high = definition.maxDataLength();
        const std::string range =
            low == high ? std::to_string(low) : std::to_string(low) + " to " + std::to_string(high);
        return dataProblem(Problem::Kind::Length, element, position, 0,
                           name + " takes " + range + " characters, not " + std::to_string(data.size()));
    }
    size_t offset = 0;
    const std::span<const Component> components = definition.components();
    for (size_t k = 0; k < components.size(); ++k) {
        const Component& component = components[k];
        const size_t left = data.size() - offset;
        if (left == 0 && component.optional) {
            break;
        }
        if (left < component.minLength) {
            return dataProblem(Problem::Kind::Length, element, position, offset,
                               "component " + std::to_string(k + 1) + " of " + name + " takes " +
                                   std::to_string(component.minLength) + " characters");
        }
        const size_t length = std::min<size_t>(left, component.maxLength);
        const string_view part = data.substr(offset, length);
        const std::string where = components.size() > 1 ? "component " + std::to_string(k + 1) + ": " : "";
        std::string reason;
        if (!lintCset(component.cset, part, reason)) {
            return dataProblem(Problem::Kind::Content, element, position, offset, where + reason);
        }
        for (const Linter linter : component.linters) {
            if (linter != Linter::none && !lint(linter, part, reason)) {
                return dataProblem(Problem::Kind::Content, element, position, offset,
                                   where + reason + " (" + std::string(linterName(linter)) + ")");
            }
        }
        offset += length;
    }
    if (offset != data.size()) {
        return dataProblem(Problem::Kind::Length, element, position, offset,
                           "data left after the last component of " + name);
    }
    return {};
}

// An AI or a pattern of the dictionary ("394n", "35nn"): 'n' stands for any digit.
bool matches(string_view pattern, string_view ai) {
    if (pattern.size() != ai.size()) {
        return false;
    }
    for (size_t k = 0; k < ai.size(); ++k) {
        if (pattern[k] != 'n' && pattern[k] != ai[k]) {
            return false;
        }
    }
    return true;
}

// The AIs of an element string in the order they first appear, each with its first element: the
// checks look an AI or a pattern up here instead of reading every element for every element, and
// the list holds no more entries than the dictionary has AIs, however long the string. (A sorted
// list would be faster still, but its code would not fit the plug-in's size.)
class AisPresent {
  public:
    // Adds the next element of the string; true when an element of its AI before it had other data.
    bool addRepeatsWithOtherData(const Element& element) {
        for (Seen& entry : seen) {
            if (entry.first->ai == element.ai) {
                // Once two of its elements differ, every later one differs from one of them.
                entry.differed = entry.differed || entry.first->value != element.value;
                return entry.differed;
            }
        }
        seen.push_back({&element, false});
        return false;
    }

    // The first element, in the string's order, whose AI matches the pattern and that accept(it,
    // element) takes; null when there is none.
    const Element* firstMatch(string_view pattern, const Element& element,
                              bool (*accept)(const Element& candidate, const Element& element)) const {
        for (const Seen& entry : seen) {
            if (matches(pattern, entry.first->ai) && accept(*entry.first, element)) {
                return entry.first;
            }
        }
        return nullptr;
    }

  private:
    struct Seen {
        const Element* first;
        // Whether the AI's data has differed from one of its elements to another.
        bool differed;
    };

    std::vector<Seen> seen;
};

std::string shownPattern(string_view pattern) {
    return "(" + std::string(pattern) + ")";
}

// "(01)+(21), (03)+(21) or (8006)+(21)" for "01+21,03+21,8006+21".
std::string shownAlternatives(string_view alternatives) {
    std::string text;
    size_t count = 0;
    forEachPart(alternatives, ',', [&count](string_view) { ++count; });
    size_t index = 0;
    forEachPart(alternatives, ',', [&](string_view group) {
        text += index == 0 ? "" : index + 1 == count ? " or " : ", ";
        bool first = true;
        forEachPart(group, '+', [&](string_view pattern) {
            text += (first ? "" : "+") + shownPattern(pattern);
            first = false;
        });
        ++index;
    });
    return text;
}

Problem checkRequirements(const AisPresent& present, const Element& element, size_t position) {
    Problem problem;
    forEachPart(element.definition->req(), ';', [&](string_view alternatives) {
        if (problem || alternatives.empty()) {
            return;
        }
        bool satisfied = false;
        forEachPart(alternatives, ',', [&](string_view group) {
            bool all = true;
            forEachPart(group, '+', [&](string_view pattern) {
                all = all &&
                      present.firstMatch(pattern, element, [](const Element& other, const Element& self) {
                          return other.definition != self.definition;
                      }) != nullptr;
            });
            satisfied = satisfied || all;
        });
        if (!satisfied) {
            problem = elementProblem(
                Problem::Kind::Requires, element, position,
                "(" + std::string(element.ai) + ") requires " + shownAlternatives(alternatives));
        }
    });
    return problem;
}

Problem checkExclusions(const AisPresent& present, const Element& element, size_t position) {
    Problem problem;
    forEachPart(element.definition->ex(), ';', [&](string_view list) {
        forEachPart(list, ',', [&](string_view pattern) {
            if (problem || pattern.empty()) {
                return;
            }
            const Element* other = present.firstMatch(
                pattern, element,
                [](const Element& candidate, const Element& self) { return candidate.ai != self.ai; });
            if (other != nullptr) {
                problem = elementProblem(Problem::Kind::Excludes, element, position,
                                         "(" + element.ai + ") may not go with (" + other->ai + ")");
            }
        });
    });
    return problem;
}

}  // namespace

Problem checkElement(const Element& element, size_t position) {
    return checkComponents(element, position);
}

std::vector<Problem> findProblems(const Elements& elements, bool firstOnly) {
    std::vector<Problem> problems;
    const auto found = [&problems, firstOnly](Problem problem) {
        if (problem) {
            problems.push_back(std::move(problem));
        }
        return firstOnly && !problems.empty();
    };
    if (elements.empty()) {
        Problem problem;
        problem.kind = Problem::Kind::Syntax;
        problem.message = "no element";
        problem.reason = problem.message;
        found(std::move(problem));
        return problems;
    }
    for (size_t k = 0; k < elements.size(); ++k) {
        if (found(checkComponents(elements[k], k + 1))) {
            return problems;
        }
    }
    AisPresent present;
    for (size_t k = 0; k < elements.size(); ++k) {
        if (present.addRepeatsWithOtherData(elements[k]) &&
            found(elementProblem(Problem::Kind::Repeated, elements[k], k + 1,
                                 "(" + elements[k].ai + ") appears twice with different data"))) {
            return problems;
        }
    }
    for (size_t k = 0; k < elements.size(); ++k) {
        if (found(checkExclusions(present, elements[k], k + 1))) {
            return problems;
        }
    }
    for (size_t k = 0; k < elements.size(); ++k) {
        if (found(checkRequirements(present, elements[k], k + 1))) {
            return problems;
        }
    }
    return problems;
}

Problem validate(const Elements& elements) {
    std::vector<Problem> problems = findProblems(elements, true);
    return problems.empty() ? Problem{} : std::move(problems.front());
}

}  // namespace dmx::gs1
