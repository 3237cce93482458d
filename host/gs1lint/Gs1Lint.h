#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pmphost {

// One thing the GS1 checks found in a GS1 element string written in human-readable form.
struct Gs1Finding {
    size_t byte = 0;     // where, as an offset in the message from 0
    size_t element = 0;  // the number of the element it belongs to, from 1
    std::string ai;      // the element's AI as written, "(01)"; empty when no AI could be read
    std::string fault;
    // The string's structure is at fault (it cannot be split into elements, an AI is unknown, a
    // length or a byte is out of range): the likely reason when the plug-in refuses the string.
    bool structural = false;
};

// "(01) at byte 4 (element 1): check digit 4 should be 3 (csum)".
std::string describeGs1Finding(const Gs1Finding& finding);

// Checks an element string for the plug-in's built-in AI table (--gs1-syntax legacy) by the GS1
// Barcode Syntax Dictionary (src/gs1): the element syntax, known AIs, each element's data by the
// dictionary's checks, repeated AIs, mandatory associations and invalid pairings, and AIs written
// with extra leading zeros. The elements are split as the plug-in's table splits them: an AI-like
// group in parentheses is data when the field before it could not end there. Findings in the
// order of their bytes.
std::vector<Gs1Finding> checkGs1ElementString(std::string_view message);

// The element string as a reader of the symbol the built-in table makes of it (--gs1-syntax legacy)
// passes it on: AI digits and data, GS after each variable-length field that another element
// follows; nothing when it cannot be split.
std::optional<std::string> gs1Transmission(std::string_view message);

// What pmphost does with the findings of a message it sends in GS1 mode.
enum class Gs1Checking {
    off,          // not a GS1 message
    dictionary,   // --gs1: send a string that passes the dictionary, in (AI) form; refuse any other
    digitalLink,  // --digital-link: as dictionary, and send its Digital Link URI instead
    warn,         // --gs1 --gs1-syntax legacy: show the findings, send the message as given
    refuse,       // and --gs1-strict: show them and send no message that has any
};

// The checks of one message, as pmphost reports them.
struct Gs1Review {
    std::vector<std::string> warnings;    // each finding, described
    std::optional<std::string> refusal;   // why the message is not sent
    std::optional<std::string> message;   // what is sent in its place
    std::optional<std::string> readable;  // the element string for people: "(01)...", unescaped
};

// stem: the Digital Link stem, for Gs1Checking::digitalLink.
Gs1Review reviewGs1Message(std::string_view message, Gs1Checking checking, std::string_view stem = {});

// Where each element of an element string starts (its opening parenthesis), split as the plug-in
// splits them; empty when the string cannot be split into elements.
std::vector<size_t> gs1ElementStarts(std::string_view message);

// For a string the plug-in has refused as a whole: the element it refuses, described with the
// structural fault the checks find in it, or as one the plug-in does not take. refuses(prefix)
// sends the string up to the end of an element; the first refused prefix is found by bisection,
// in a few calls however many elements there are. A string that cannot be split into elements
// gets the finding that says where, without a call.
std::string locateGs1Refusal(std::string_view message, const std::function<bool(std::string_view)>& refuses);

}  // namespace pmphost
