#include "compaction/SchemeCharacters.h"

#include "compaction/Gs1ElementString.h"

namespace dmx {

namespace {

constexpr TripletValueList fnc1InC40Family = {2, {1, 27, 0, 0}};  // Shift 2, FNC1

const DataMatrixTripletEncodation& tableOf(Scheme scheme) {
    switch (scheme) {
        case Scheme::Text:
            return DataMatrixTripletEncodation::text;
        case Scheme::X12:
            return DataMatrixTripletEncodation::x12;
        default:
            return DataMatrixTripletEncodation::c40;
    }
}

}  // namespace

bool SchemeCharacters::isSeparator(uint8_t byte) const {
    return gs1 && byte == gs1Separator;
}

TripletValueList SchemeCharacters::tripletValues(Scheme scheme, uint8_t byte) const {
    if (isSeparator(byte)) {
        return scheme == Scheme::X12 ? TripletValueList{} : fnc1InC40Family;
    }
    return tableOf(scheme).characters[byte];
}

uint8_t SchemeCharacters::tripletValueCount(Scheme scheme, uint8_t byte) const {
    if (isSeparator(byte)) {
        return scheme == Scheme::X12 ? 0 : fnc1InC40Family.size;
    }
    return tableOf(scheme).characters[byte].size;
}

bool SchemeCharacters::carries(Scheme scheme, uint8_t byte) const {
    switch (scheme) {
        case Scheme::Ascii:
            return true;
        case Scheme::C40:
        case Scheme::Text:
        case Scheme::X12:
            return tripletValueCount(scheme, byte) != 0;
        case Scheme::Edifact:
            return isEdifact(byte) && !isSeparator(byte);
        case Scheme::Base256:
            return !isSeparator(byte);
    }
    return false;
}

}  // namespace dmx
