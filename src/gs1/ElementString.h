#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gs1/AiTable.h"

namespace dmx::gs1 {

// One element of an element string: an Application Identifier and its data.
struct Element {
    const AiDefinition* definition = nullptr;
    std::string ai;
    std::string value;
};

using Elements = std::vector<Element>;

// What is wrong with an element string or a Digital Link URI, naming the AI, the element and the
// rule: "(02) requires (37)", "(01)09501101530004: check digit 4 should be 3 (csum)". Empty when
// nothing is.
struct Problem {
    enum class Kind {
        None,
        Syntax,       // the text is not an element string (or URI) of its form
        UnknownAi,    // an AI the dictionary does not have
        Length,       // data too short or too long for the AI
        Content,      // a character set or a linter refuses a component
        Repeated,     // an AI twice with different data
        Requires,     // a mandatory association is missing
        Excludes,     // an invalid pairing
        DigitalLink,  // a URI that breaks a GS1 Digital Link rule
    };
    Kind kind = Kind::None;
    std::string ai;      // the AI at fault, when there is one
    size_t element = 0;  // its position, from 1; 0 when no one element is at fault
    std::string message;
    // The rule alone, without the element ("check digit 4 should be 3 (csum)"), and for a problem
    // of the element's data where in the data it lies.
    std::string reason;
    size_t offset = 0;

    explicit operator bool() const { return kind != Kind::None; }
};

// The GS (0x1D) byte that ends a variable-length field in raw element-string data.
constexpr char groupSeparator = '\x1d';

// The forms of an element string a user may write.
enum class InputForm { Bracketed, Square, Raw, DigitalLink };

// The form of the text by its first characters: "(" bracketed, "[" square, "http://" or
// "https://" in any case a Digital Link URI, anything else raw AI digits and data.
InputForm inputFormOf(std::string_view text);

// "(01)09501101530003(10)AB1": each "(" followed by two to four digits and ")" starts an
// element; "\(" is a "(" of data (a backslash is no GS1 character, so the escape is unambiguous).
Problem parseBracketed(std::string_view text, Elements& out);
// "[01]09501101530003[10]AB1": "[" is no GS1 character, so each one starts an element.
Problem parseSquare(std::string_view text, Elements& out);
// "010950110153000310AB1": AI digits and data, with separator after each field of an AI without a
// predefined length that another element follows. A separator first (FNC1) is allowed.
Problem parseRaw(std::string_view text, Elements& out, char separator = groupSeparator);
// Any of the three forms above, by inputFormOf (a Digital Link URI is a Syntax problem here).
Problem parseElementString(std::string_view text, Elements& out);

// Checks every element's data against its AI's components, character sets and linters, then
// repeated AIs, invalid pairings and mandatory associations; the first problem found.
Problem validate(const Elements& elements);
// As validate, every problem found, or only the first.
std::vector<Problem> findProblems(const Elements& elements, bool firstOnly);
// The checks of one element's data (position: its number, from 1, for the problem).
Problem checkElement(const Element& element, size_t position);

// The element string as a reader transmits it: AI digits and data, with separator after each field
// of an AI without a predefined length that another element follows (where FNC1 must stand).
std::string unbracketed(const Elements& elements, char separator = groupSeparator);
// "(AI)data..." for people; with escapeParentheses every "(" of data is written "\(", so that
// parseBracketed reads the same elements back.
std::string bracketed(const Elements& elements, bool escapeParentheses);

}  // namespace dmx::gs1
