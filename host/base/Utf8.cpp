#include "base/Utf8.h"

#include <cstdint>

namespace pmphost {

size_t firstInvalidUtf8(std::string_view bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<uint8_t>(bytes[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // The length of the sequence and the range its second byte must be in (RFC 3629, table 3-7
        // of the Unicode standard), which rules out overlong forms, surrogates and code points past
        // U+10FFFF.
        size_t length = 0;
        uint8_t low = 0x80;
        uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return at;
        }
        for (size_t next = 1; next < length; ++next) {
            if (at + next >= bytes.size()) {
                return at;
            }
            const auto byte = static_cast<uint8_t>(bytes[at + next]);
            if (byte < (next == 1 ? low : 0x80) || byte > (next == 1 ? high : 0xBF)) {
                return at;
            }
        }
        at += length;
    }
    return std::string::npos;
}

std::u32string decodeValidUtf8(std::string_view bytes) {
    std::u32string text;
    for (size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<uint8_t>(bytes[at]);
        // The lead byte's high bits give the length; the rest of it starts the code point.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
        for (size_t next = 1; next < length && at + next < bytes.size(); ++next) {
            c = (c << 6) | (static_cast<uint8_t>(bytes[at + next]) & 0x3Fu);
        }
        text.push_back(c);
        at += length;
    }
    return text;
}

}  // namespace pmphost
