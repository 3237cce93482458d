#pragma once

#include <cstdint>

#include "compaction/DataMatrixTripletEncodation.h"
#include "compaction/Gs1ElementString.h"
#include "iso16022/Scheme.h"

namespace dmx {

// A set of schemes, bit s for Scheme s.
using SchemeSet = uint8_t;
constexpr SchemeSet schemeBit(Scheme scheme) {
    return static_cast<SchemeSet>(1U << static_cast<unsigned>(scheme));
}
constexpr SchemeSet everyScheme = 0x3F;

// How each scheme carries one message byte. In GS1 mode the separator byte stands for FNC1: ASCII
// writes it as 232, C40 and Text as Shift 2 and value 27, and X12, EDIFACT and Base 256, which
// have no FNC1, cannot carry it.
struct SchemeCharacters {
    bool gs1 = false;

    // One codeword, or two (Upper Shift first) for a byte from 128 up; digit pairs aside.
    uint8_t asciiLength(uint8_t byte) const { return byte < 128 || isSeparator(byte) ? 1 : 2; }
    // The C40, Text or X12 values of the byte; an empty list when the scheme cannot carry it.
    // Inline, as the search asks for every byte in every scheme.
    const TripletValueList& tripletValues(Scheme scheme, uint8_t byte) const {
        if (isSeparator(byte)) {
            return scheme == Scheme::X12 ? notCarried : fnc1InC40Family;
        }
        const DataMatrixTripletEncodation& table = scheme == Scheme::C40 ? DataMatrixTripletEncodation::c40
                                                   : scheme == Scheme::Text
                                                       ? DataMatrixTripletEncodation::text
                                                       : DataMatrixTripletEncodation::x12;
        return table.characters[byte];
    }
    bool carries(Scheme scheme, uint8_t byte) const {
        switch (scheme) {
            case Scheme::C40:
            case Scheme::Text:
            case Scheme::X12:
                return tripletValues(scheme, byte).size != 0;
            case Scheme::Edifact:
                return isEdifact(byte) && !isSeparator(byte);
            case Scheme::Base256:
                return !isSeparator(byte);
            case Scheme::Ascii:
                break;
        }
        return true;
    }

    bool isSeparator(uint8_t byte) const { return gs1 && byte == gs1Separator; }
    static bool isDigit(uint8_t byte) { return byte >= '0' && byte <= '9'; }
    // EDIFACT carries bytes 32 to 94, each as its low six bits.
    static bool isEdifact(uint8_t byte) { return byte >= 32 && byte <= 94; }

  private:
    static constexpr TripletValueList fnc1InC40Family = {2, {1, 27, 0, 0}};  // Shift 2, FNC1
    static constexpr TripletValueList notCarried = {};
};

}  // namespace dmx
