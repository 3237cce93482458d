#include "output/ImageColours.h"

#include <array>
#include <cctype>

#include "base/HostError.h"

namespace pmphost {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

}  // namespace

Rgba parseColour(const std::string& text, const std::string& what) {
    const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    const size_t length = digits.size();
    const bool shortForm = length == 3 || length == 4;
    if (!shortForm && length != 6 && length != 8) {
        throw UsageError("invalid " + what + " '" + text +
                         "': expected RRGGBB or RRGGBBAA in hex (or RGB, RGBA)");
    }
    const size_t digitsPerChannel = shortForm ? 1 : 2;
    std::array<uint8_t, 4> channels = {0, 0, 0, 255};
    for (size_t channel = 0; channel * digitsPerChannel < length; ++channel) {
        int value = 0;
        for (size_t at = channel * digitsPerChannel; at < (channel + 1) * digitsPerChannel; ++at) {
            const int digit = hexDigit(digits[at]);
            if (digit < 0) {
                throw UsageError("invalid " + what + " '" + text + "': '" + digits[at] +
                                 "' is not a hex digit");
            }
            value = value * 16 + digit;
        }
        channels[channel] = static_cast<uint8_t>(shortForm ? value * 17 : value);
    }
    return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace pmphost
