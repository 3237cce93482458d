#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace dmx::values {

// The values of the symbol options by name, as the plug-in's parameters "symbolShape" and
// "encodation" and pmphost's --shape and --encodation take them, each list in the order of its
// enum (SymbolShape, Encodation).
constexpr std::array<std::string_view, 4> symbolShapes = {"square", "rectangle", "any", "dmre"};
constexpr std::array<std::string_view, 8> encodations = {"auto", "minimal", "ascii",   "c40",
                                                         "text", "x12",     "edifact", "base256"};
// The encodations before this one choose among the schemes; from it on, each names the one scheme
// of the whole message, in the order of Scheme.
constexpr size_t firstOneSchemeEncodation = 2;
// The orders of the 144 x 144 error correction codewords ("interleave144", --interleave-144): as
// ISO/IEC 16022 has them, and as early encoders wrote them.
constexpr std::array<std::string_view, 2> interleavings144 = {"iso", "compat"};
// How GS1 element strings are checked ("gs1Syntax", --gs1-syntax): by the built-in AI table (the
// plug-in's choice without the option), or by the GS1 Barcode Syntax Dictionary.
constexpr std::array<std::string_view, 2> gs1Syntaxes = {"legacy", "dictionary"};
constexpr size_t legacyGs1Syntax = 0;
constexpr size_t dictionaryGs1Syntax = 1;

}  // namespace dmx::values
