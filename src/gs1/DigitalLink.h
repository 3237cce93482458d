#pragma once

#include <string>
#include <string_view>

#include "gs1/ElementString.h"

namespace dmx::gs1 {

// The stem of a canonical GS1 Digital Link URI.
constexpr std::string_view defaultDigitalLinkStem = "https://id.gs1.org";

// Reads a GS1 Digital Link URI (uncompressed form): an http or https stem (the scheme in any case),
// the primary key and its qualifiers in the path in one of the key's orders, data attributes of
// other AIs in the query string (other query parameters and a fragment are ignored), values
// percent-decoded. The elements come out
// key, qualifiers, then attributes in their order; they are validated as an element string.
Problem parseDigitalLink(std::string_view uri, Elements& out);

// The GS1 Digital Link URI of the elements under stem: the first primary key and the qualifiers
// that may follow it in the path, the other elements as data attributes in the query string; an
// element that repeats an AI before it (with the same data, as validated strings have) is left out.
// A Problem when there is no primary key or an element is neither qualifier nor data attribute.
Problem toDigitalLink(const Elements& elements, std::string_view stem, std::string& uri);

}  // namespace dmx::gs1
