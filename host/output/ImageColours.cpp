#include "output/ImageColours.h"

#include <array>
#include <cctype>
#include <cmath>
#include <vector>

#include "base/HostError.h"
#include "base/NumberParsing.h"

namespace pmphost {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The screen colour nearest the inks by the plain device formula (no colour profile): enough for
// what judges the colour's lightness, not a proof of the print.
Rgba rgbaOfCmyk(const Cmyk& inks) {
    const auto channel = [&](double ink) {
        return static_cast<uint8_t>(std::lround(255.0 * (1.0 - ink) * (1.0 - inks.black)));
    };
    return Rgba{channel(inks.cyan), channel(inks.magenta), channel(inks.yellow), 255};
}

Cmyk parseCmyk(const std::string& text, const std::string& inks, const std::string& what) {
    std::vector<double> values;
    size_t start = 0;
    while (true) {
        const size_t comma = inks.find(',', start);
        const std::string ink =
            inks.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const double percent = parseReal(ink, false, "ink of the " + what);
        if (percent < 0.0 || percent > 100.0) {
            throw UsageError("invalid " + what + " '" + text + "': each ink is from 0 to 100 percent");
        }
        values.push_back(percent / 100.0);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    if (values.size() != 4) {
        throw UsageError("invalid " + what + " '" + text + "': expected cmyk:C,M,Y,K, four inks in percent");
    }
    return Cmyk{values[0], values[1], values[2], values[3]};
}

}  // namespace

ColourOption parseColourOption(const std::string& text, const std::string& what) {
    const std::string prefix = "cmyk:";
    if (text.compare(0, prefix.size(), prefix) != 0) {
        return ColourOption{parseColour(text, what), std::nullopt};
    }
    const Cmyk inks = parseCmyk(text, text.substr(prefix.size()), what);
    return ColourOption{rgbaOfCmyk(inks), inks};
}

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
