#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "compaction/Encodation.h"
#include "compaction/PrefixCodewords.h"
#include "compaction/SchemeCharacters.h"
#include "core/SymbolSizeChoice.h"
#include "params/EncoderGenParams.h"
#include "params/NameSet.h"

namespace dmx {

// The symbol options of one request: "symbolShape", "symbolSize", "encodation", "eci",
// "structuredAppend", "readerProgramming", "gs1Syntax", "encodationSchemes", "symbolSizeMin",
// "symbolSizeMax" and "interleave144", read by exact name in every parameter set (the first record
// of a name counts, as for every parameter). They belong to no registry: a request that names none
// of them is served exactly as before they existed.
struct SymbolOptions {
    // Whether the request names at least one option, whatever its value.
    bool named = false;
    SymbolSizeChoice sizes;
    Encodation encodation = Encodation::Auto;
    // The schemes the minimal encodation may use ("encodationSchemes"; naming it makes the
    // automatic choice minimal).
    SchemeSet schemes = everyScheme;
    // Everything but FNC1, which follows from the GS1 mode and the message.
    PrefixFields prefix;
    // 144 x 144 with its error correction codewords in the order of early encoders
    // ("interleave144" "compat").
    bool compatInterleave144 = false;
    // "gs1Syntax" "dictionary": GS1 element strings are checked against the GS1 Barcode Syntax
    // Dictionary instead of the built-in AI table ("legacy", the choice without the option).
    bool gs1Dictionary = false;
};

// The names read by exact name in every parameter set: the symbol options and "profile" (the label
// profile).
enum NamedRecord : size_t {
    ShapeRecord,
    SizeRecord,
    EncodingRecord,
    EciRecord,
    SequenceRecord,
    ProgrammingRecord,
    Gs1SyntaxRecord,
    SchemesRecord,
    SizeMinRecord,
    SizeMaxRecord,
    InterleaveRecord,
    ProfileRecord,
    namedRecordCount
};

// The first record of each of those names, found in one pass: most requests name none of them, and
// should pay as little as possible for the question.
struct NamedRecords {
    std::array<uint32_t, namedRecordCount> first;
    uint32_t found = 0;  // a bit per name found, by its NamedRecord

    bool has(NamedRecord name) const { return (found >> name & 1u) != 0; }
};

// The names in the slots of NamedRecord, for the parameters to look for (EncoderGenParams' others).
const NameSet& namedRecordNames();
// The first records of those names, found by the init of parameters made with namedRecordNames().
NamedRecords findNamedRecords(const EncoderGenParams& params);

// Reads and checks the options; called after the checks of the other parameters, before any
// compaction. An option of another kind than its own throws PMPGenParamException; an unknown
// value, a malformed size, a number out of range or a combination that ISO/IEC 16022 or GS1
// forbids throws DataMatrixEncoderException(BAD_OPTION). gs1Mode tells whether "gs1" is 1.
SymbolOptions readSymbolOptions(const EncoderGenParams& params, const NamedRecords& records, bool gs1Mode);

}  // namespace dmx
