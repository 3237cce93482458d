#include "gs1lint/Gs1Lint.h"

#include <algorithm>
#include <cstdio>

#include "gs1lint/Gs1Ais.h"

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

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

unsigned digitValue(char c) {
    return static_cast<unsigned>(c - '0');
}

bool isAiDigits(std::string_view text) {
    return text.size() >= 2 && text.size() <= 4 && std::all_of(text.begin(), text.end(), isDigit);
}

unsigned numberOf(std::string_view digits) {
    unsigned value = 0;
    for (const char c : digits) {
        value = value * 10 + digitValue(c);
    }
    return value;
}

// GS1 character set 82 (the GS1 General Specifications' set for alphanumeric data): the digits,
// the letters and ! " % & ' ( ) * + , - . / : ; < = > ? _
bool isCset82(char c) {
    if (isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        return true;
    }
    return std::string_view("!\"%&'()*+,-./:;<=>?_").find(c) != std::string_view::npos;
}

// A byte as a reader of the warning would name it.
std::string named(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') {
        return "a space";
    }
    if (byte > ' ' && byte < 127) {
        return std::string("'") + c + "'";
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "byte 0x%02X", byte);
    return hex;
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

// The AI's digits as GS1 writes it: the value with the digit count of its table row.
std::string ownDigits(unsigned value, unsigned digitCount) {
    std::string digits = std::to_string(value);
    return std::string(digitCount > digits.size() ? digitCount - digits.size() : 0, '0') + digits;
}

// Whether the current field may end at this length: the rule by which the plug-in tells an AI that
// follows from a parenthesised group inside the data (with the lengths of the GS1 table; an AI the
// checks do not know ends at any length).
bool fieldMayEnd(unsigned value, size_t length) {
    const Gs1AiFormat* format = findGs1Ai(value);
    return length > 0 &&
           (format == nullptr || (length >= format->minLength() && length <= format->maxLength()));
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
        const Gs1AiFormat* format = findGs1Ai(element.value);
        if (format == nullptr) {
            const Gs1AiFormat* family = findGs1AiFamily(element.value);
            add(index, element.start,
                family == nullptr ? "unknown AI"
                                  : "unknown AI; AIs " + std::to_string(family->first) + " to " +
                                        std::to_string(family->last) + ": " + family->title,
                true);
        } else if (element.digits.size() > format->aiDigits) {
            // The plug-in takes the AI by its value and encodes its digits as written.
            add(index, element.start,
                "AI " + ownDigits(element.value, format->aiDigits) + " written with " +
                    std::to_string(element.digits.size()) + " digits: " + readersSee(element),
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
            if (!std::all_of(prefix.begin(), prefix.end(), isDigit)) {
                break;
            }
            const Gs1AiFormat* format = findGs1Ai(numberOf(prefix));
            if (format != nullptr && format->aiDigits == length) {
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

    void checkData(size_t index) {
        const Element& element = elements[index];
        const Gs1AiFormat* format = findGs1Ai(element.value);
        if (format == nullptr) {
            return;
        }
        const std::string_view field = data(element);
        const bool lengthFits = field.size() >= format->minLength() && field.size() <= format->maxLength();
        if (!lengthFits) {
            add(index, element.dataStart, lengthFault(field.size(), *format, element.value), true);
        }
        // Each part takes what it can; its value is checked only where the whole length fits.
        size_t offset = 0;
        for (const Gs1DataPart& part : format->parts) {
            const size_t length = std::min<size_t>(part.maxLength, field.size() - offset);
            const size_t partStart = element.dataStart + offset;
            if (checkCharacters(index, partStart, field.substr(offset, length), part.characters) &&
                lengthFits && length > 0) {
                checkValue(index, partStart, field.substr(offset, length), part.rule);
            }
            offset += length;
        }
    }

    // False, with a finding for the first character that does not belong.
    bool checkCharacters(size_t index, size_t start, std::string_view text, Gs1Characters characters) {
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (characters == Gs1Characters::digits ? isDigit(c) : isCset82(c)) {
                continue;
            }
            std::string fault =
                named(c) + (characters == Gs1Characters::digits ? " is not a digit"
                                                                : " is not in GS1's character set 82");
            if (c == '@') {
                fault += "; the plug-in encodes it as FNC1, a field separator";
            }
            // The plug-in refuses control bytes and bytes above 127 anywhere.
            const auto byte = static_cast<unsigned char>(c);
            add(index, start + i, std::move(fault), byte < ' ' || byte > 127);
            return false;
        }
        return true;
    }

    void checkValue(size_t index, size_t start, std::string_view digits, Gs1ValueRule rule) {
        switch (rule) {
            case Gs1ValueRule::none:
                return;
            case Gs1ValueRule::checkDigit:
                return checkCheckDigit(index, start, digits);
            case Gs1ValueRule::date:
            case Gs1ValueRule::dateOrMonth:
                return checkDate(index, start, digits, rule == Gs1ValueRule::dateOrMonth);
            case Gs1ValueRule::time:
                return checkTime(index, start, digits);
        }
    }

    // The GS1 mod 10 check digit: weights 3 and 1 alternating from the digit before the check
    // digit; the check digit brings the sum up to a multiple of 10.
    void checkCheckDigit(size_t index, size_t start, std::string_view digits) {
        unsigned sum = 0;
        for (size_t i = 0; i + 1 < digits.size(); ++i) {
            const size_t fromRight = digits.size() - 2 - i;
            sum += digitValue(digits[i]) * (fromRight % 2 == 0 ? 3 : 1);
        }
        const unsigned expected = (10 - sum % 10) % 10;
        if (digitValue(digits.back()) != expected) {
            add(index, start + digits.size() - 1,
                std::string("check digit ") + digits.back() + " should be " + std::to_string(expected),
                false);
        }
    }

    // YYMMDD. The year is taken as 20YY for the length of February; day 00 (the whole month) only
    // where the AI allows it.
    void checkDate(size_t index, size_t start, std::string_view digits, bool dayZeroAllowed) {
        if (digits.size() != 6) {
            add(index, start, "a date has 6 digits, YYMMDD", true);
            return;
        }
        const unsigned year = 2000 + numberOf(digits.substr(0, 2));
        const unsigned month = numberOf(digits.substr(2, 2));
        const unsigned day = numberOf(digits.substr(4, 2));
        if (month < 1 || month > 12) {
            add(index, start + 2, "month " + std::string(digits.substr(2, 2)) + " is not 01 to 12", false);
            return;
        }
        static constexpr unsigned monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        const unsigned lastDay = month == 2 && leap ? 29 : monthDays[month - 1];
        if ((day == 0 && !dayZeroAllowed) || day > lastDay) {
            add(index, start + 4,
                "day " + std::string(digits.substr(4, 2)) + ": " + std::to_string(year) + "-" +
                    std::string(digits.substr(2, 2)) + " has days 01 to " + std::to_string(lastDay),
                false);
        }
    }

    // HH, HHMM or HHMMSS.
    void checkTime(size_t index, size_t start, std::string_view digits) {
        if (digits.size() % 2 != 0) {
            add(index, start, "a time is HH, HHMM or HHMMSS", true);
            return;
        }
        static constexpr const char* names[] = {"hour", "minute", "second"};
        for (size_t pair = 0; pair * 2 < digits.size(); ++pair) {
            const unsigned limit = pair == 0 ? 23 : 59;
            if (numberOf(digits.substr(pair * 2, 2)) > limit) {
                add(index, start + pair * 2,
                    std::string(names[pair]) + " " + std::string(digits.substr(pair * 2, 2)) +
                        " is not 00 to " + std::to_string(limit),
                    false);
                return;
            }
        }
    }

    static std::string lengthFault(size_t length, const Gs1AiFormat& format, unsigned value) {
        const std::string unit = format.allDigits() ? " digit" : " character";
        const std::string takes =
            format.minLength() == format.maxLength()
                ? std::to_string(format.minLength())
                : std::to_string(format.minLength()) + " to " + std::to_string(format.maxLength());
        const std::string found =
            length == 0 ? "no data" : std::to_string(length) + unit + (length == 1 ? "" : "s");
        return found + ", AI " + ownDigits(value, format.aiDigits) + " takes " + takes;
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

Gs1Review reviewGs1Message(std::string_view message, Gs1Checking checking) {
    Gs1Review review;
    if (checking == Gs1Checking::off) {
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
