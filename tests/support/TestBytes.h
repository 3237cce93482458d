#pragma once

#include <string_view>

#include "core/ByteVector.h"

namespace dmxtest {

// The bytes of a text, as written.
inline dmx::ByteVector bytes(std::string_view text) {
    return dmx::ByteVector(text.begin(), text.end());
}

// unit written times times in a row.
inline dmx::ByteVector repeated(std::string_view unit, size_t times) {
    dmx::ByteVector out;
    out.reserve(unit.size() * times);
    for (size_t i = 0; i < times; ++i) {
        out.insert(out.end(), unit.begin(), unit.end());
    }
    return out;
}

}  // namespace dmxtest
