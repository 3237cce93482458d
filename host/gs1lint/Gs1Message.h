#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pmphost {

// A --gs1 message as pmphost sends it under the GS1 Barcode Syntax Dictionary: the text for the
// plug-in, or why it is not sent.
struct Gs1Message {
    std::string text;
    std::string readable;  // the element string for people, "(AI)data" with nothing escaped
    std::optional<std::string> refusal;
};

// --gs1: the element string in any of its forms, "(01)...", "[01]...", raw AI digits and data with
// GS (0x1D) separators, or a GS1 Digital Link URI, checked against the dictionary. Sent as
// "(AI)data" with each "(" of data written "\(", for the plug-in's dictionary path (which writes
// FNC1 by the dictionary's rules). A refusal names the element, its AI and the rule: "element 2:
// (17)251232: day 32 does not exist in month 12 (yymmd0)", "element 1: (02) requires (37)".
Gs1Message prepareGs1Message(std::string_view message);

// Where each element of an element string in the form prepareGs1Message sends starts (its "(";
// a "(" of data, written "\(", starts none); empty when the text is not in that form.
std::vector<size_t> sentElementStarts(std::string_view sent);

// --digital-link: the element string (in any form, or a URI) checked as above and sent as its
// canonical GS1 Digital Link URI under stem, as plain data.
Gs1Message prepareDigitalLink(std::string_view message, std::string_view stem);

}  // namespace pmphost
