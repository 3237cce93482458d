#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/ByteVector.h"

namespace dmx {

// The byte written after a variable-length GS1 field that another element follows; the ASCII
// compactor in GS1 mode writes it as FNC1.
constexpr uint8_t gs1Separator = 64;

// Checks a human-readable GS1 element string, "(AI)data(AI)data...", against the Application
// Identifier length table and rewrites it as AI digits and data without parentheses, with a
// separator after each variable-length field that another element follows. On acceptance out
// holds the result (an empty message is accepted and leaves out as it was); on rejection out is
// left untouched.
bool parseGs1ElementString(ByteView message, ByteVector& out);

// The outcome of a rewrite into a fixed buffer: whether the string is accepted, and the length of
// its rewritten form, which may exceed the buffer.
struct Gs1Parse {
    bool accepted = false;
    size_t length = 0;
};

// As above into out, which receives as much of the rewritten string as it holds; what lies in it
// after a rejection is unspecified.
Gs1Parse parseGs1ElementString(ByteView message, std::span<uint8_t> out);

// What an element string checked by the dictionary is: a whole message, or the part of one that a
// Structured Append symbol carries.
enum class Gs1Scope { WholeMessage, SequencePart };

// Checks a human-readable GS1 element string against the GS1 Barcode Syntax Dictionary (every
// AI's components, character sets and checks, mandatory associations and invalid pairings) and
// rewrites it as parseGs1ElementString does, a separator after each field of an AI without a
// predefined length that another element follows. In the string, "(" with two to four digits and
// ")" starts an element and "\(" is a "(" of data. A sequence part is not held to the mandatory
// associations: another part may hold the AI an element requires, so only the whole message can
// meet them; a repeated AI or an invalid pairing within the part is one of the whole message too,
// and is refused. On rejection out is left untouched; an empty message is rejected (there is no
// element to check).
bool parseGs1ElementStringByDictionary(ByteView message, Gs1Scope scope, ByteVector& out);

// True when the AI is in the length table and accepts that many data bytes.
bool checkAiDataLength(int32_t ai, int32_t length);

}  // namespace dmx
