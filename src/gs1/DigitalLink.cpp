#include "gs1/DigitalLink.h"

#include <set>
#include <vector>

#include "gs1/Text.h"

namespace dmx::gs1 {

namespace {

using std::string_view;

Problem linkProblem(std::string message, string_view ai = {}) {
    Problem problem;
    problem.kind = Problem::Kind::DigitalLink;
    problem.ai = std::string(ai);
    problem.reason = message;
    problem.message = std::move(message);
    return problem;
}

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string percentEncoded(string_view value) {
    constexpr string_view hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : value) {
        if (isUnreserved(c)) {
            out += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

bool percentDecoded(string_view text, std::string& out) {
    out.clear();
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '%') {
            out += text[k];
            continue;
        }
        if (k + 2 >= text.size() || hexValue(text[k + 1]) < 0 || hexValue(text[k + 2]) < 0) {
            return false;
        }
        out += static_cast<char>(hexValue(text[k + 1]) * 16 + hexValue(text[k + 2]));
        k += 2;
    }
    return true;
}

// AI digits as a path segment or a query parameter's name may hold them.
bool isAiNumber(string_view text) {
    return !text.empty() && allDigits(text);
}

// The key's qualifier sequences: "22,10,21|235" gives {"22","10","21"} and {"235"}.
std::vector<std::vector<string_view>> qualifierSequences(const AiDefinition& key) {
    std::vector<std::vector<string_view>> sequences;
    if (!key.dlQualifiers().empty()) {
        for (const string_view sequence : split(key.dlQualifiers(), '|')) {
            sequences.push_back(split(sequence, ','));
        }
    }
    return sequences;
}

// Whether the qualifiers stand in the order of one of the key's sequences (each at most once).
bool inOrder(const std::vector<string_view>& qualifiers,
             const std::vector<std::vector<string_view>>& sequences) {
    for (const auto& sequence : sequences) {
        size_t next = 0;
        bool fits = true;
        for (const string_view qualifier : qualifiers) {
            while (next < sequence.size() && sequence[next] != qualifier) {
                ++next;
            }
            if (next == sequence.size()) {
                fits = false;
                break;
            }
            ++next;
        }
        if (fits) {
            return true;
        }
    }
    return qualifiers.empty();
}

// The first path segment from which on the path is the primary key, then AI and value pairs of
// known AIs; npos when there is none. The pairs are counted back from the end of the path, so
// that a path prefix of the stem's own is left alone.
size_t keyStart(const std::vector<string_view>& segments) {
    size_t start = string_view::npos;
    for (size_t k = segments.size(); k >= 2; k -= 2) {
        const AiDefinition* definition = isAiNumber(segments[k - 2]) ? findAi(segments[k - 2]) : nullptr;
        if (definition == nullptr) {
            break;
        }
        if (definition->dlPrimaryKey) {
            start = k - 2;
        }
    }
    return start;
}

}  // namespace

Problem parseDigitalLink(string_view uri, Elements& out) {
    if (inputFormOf(uri) != InputForm::DigitalLink) {
        return linkProblem("a GS1 Digital Link URI starts with http:// or https://");
    }
    const size_t schemeEnd = uri.find("://");
    string_view rest = uri.substr(schemeEnd + 3);
    rest = rest.substr(0, rest.find('#'));
    const size_t queryStart = rest.find('?');
    const string_view query = queryStart == string_view::npos ? string_view{} : rest.substr(queryStart + 1);
    rest = rest.substr(0, queryStart);
    const size_t pathStart = rest.find('/');
    if (pathStart == string_view::npos || pathStart == 0) {
        return linkProblem("the URI has no domain and path");
    }
    std::vector<string_view> segments = split(rest.substr(pathStart + 1), '/');
    if (!segments.empty() && segments.back().empty()) {
        segments.pop_back();  // a trailing slash
    }
    const size_t start = keyStart(segments);
    if (start == string_view::npos) {
        return linkProblem("the URI path holds no GS1 Digital Link primary key");
    }
    Elements elements;
    std::string value;
    const AiDefinition* key = findAi(segments[start]);
    const std::string keyAi(segments[start]);
    std::vector<string_view> qualifiers;
    for (size_t k = start; k < segments.size(); k += 2) {
        const std::string ai(segments[k]);
        const AiDefinition* definition = findAi(ai);
        if (!percentDecoded(segments[k + 1], value)) {
            return linkProblem("bad percent-encoding in the value of (" + ai + ")", ai);
        }
        if (k > start) {
            qualifiers.push_back(segments[k]);
            bool isQualifier = false;
            for (const auto& sequence : qualifierSequences(*key)) {
                for (const string_view qualifier : sequence) {
                    isQualifier = isQualifier || qualifier == ai;
                }
            }
            if (!isQualifier) {
                return linkProblem(
                    "(" + ai + ") in the path is no key qualifier of (" + keyAi + ")" +
                        (definition->dlDataAttribute ? ": a data attribute goes in the query string" : ""),
                    ai);
            }
        }
        elements.push_back({definition, ai, value});
    }
    if (!inOrder(qualifiers, qualifierSequences(*key))) {
        return linkProblem("the key qualifiers of (" + keyAi + ") are out of order", keyAi);
    }
    const size_t inPath = elements.size();
    if (!query.empty()) {
        for (const string_view parameter : split(query, '&')) {
            const size_t equals = parameter.find('=');
            const string_view name = parameter.substr(0, equals);
            if (!isAiNumber(name)) {
                continue;  // not an AI: another application's parameter
            }
            const AiDefinition* definition = findAi(name);
            if (definition == nullptr) {
                Problem problem = linkProblem(
                    "(" + std::string(name) + ") is not an AI of the GS1 Barcode Syntax Dictionary", name);
                problem.kind = Problem::Kind::UnknownAi;
                return problem;
            }
            if (!definition->dlDataAttribute) {
                return linkProblem("(" + std::string(name) + ") is no GS1 Digital Link data attribute", name);
            }
            for (size_t k = 0; k < inPath; ++k) {
                if (elements[k].ai == name) {
                    return linkProblem(
                        "(" + std::string(name) + ") is in the path: not again in the query string", name);
                }
            }
            if (equals == string_view::npos || !percentDecoded(parameter.substr(equals + 1), value)) {
                return linkProblem("bad value of (" + std::string(name) + ") in the query string", name);
            }
            elements.push_back({definition, std::string(name), value});
        }
    }
    if (Problem problem = validate(elements)) {
        return problem;
    }
    out = std::move(elements);
    return {};
}

Problem toDigitalLink(const Elements& elements, string_view stem, std::string& uri) {
    const Element* key = nullptr;
    for (const Element& element : elements) {
        if (element.definition->dlPrimaryKey) {
            key = &element;
            break;
        }
    }
    if (key == nullptr) {
        return linkProblem("no AI of the element string is a GS1 Digital Link primary key");
    }
    // The qualifiers in the path: the key's sequence that takes the most of the elements.
    std::vector<const Element*> best;
    for (const auto& sequence : qualifierSequences(*key->definition)) {
        std::vector<const Element*> taken;
        for (const string_view qualifier : sequence) {
            for (const Element& element : elements) {
                if (element.ai == qualifier) {
                    taken.push_back(&element);
                    break;
                }
            }
        }
        if (taken.size() > best.size()) {
            best = taken;
        }
    }
    while (stem.ends_with('/')) {
        stem.remove_suffix(1);
    }
    std::string path = std::string(stem) + "/" + std::string(key->ai) + "/" + percentEncoded(key->value);
    for (const Element* qualifier : best) {
        path += "/" + std::string(qualifier->ai) + "/" + percentEncoded(qualifier->value);
    }
    // Each AI once: the path's and the query's. A repeated AI has the same data (validation sees to
    // that), and the URI may not repeat it.
    std::set<string_view> written = {key->ai};
    for (const Element* qualifier : best) {
        written.insert(qualifier->ai);
    }
    std::string query;
    for (const Element& element : elements) {
        if (!written.insert(element.ai).second) {
            continue;
        }
        if (!element.definition->dlDataAttribute) {
            return linkProblem("(" + std::string(element.ai) + ") is neither a key qualifier of (" +
                                   std::string(key->ai) + ") nor a GS1 Digital Link data attribute",
                               element.ai);
        }
        query += (query.empty() ? "?" : "&") + std::string(element.ai) + "=" + percentEncoded(element.value);
    }
    uri = path + query;
    return {};
}

}  // namespace dmx::gs1
