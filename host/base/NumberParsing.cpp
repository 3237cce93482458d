#include "base/NumberParsing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "base/HostError.h"

namespace pmphost {
namespace {

// from_chars takes no leading '+', which people do write.
const char* numberStart(const std::string& text) {
    const char* begin = text.data();
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') {
        ++begin;
    }
    return begin;
}

}  // namespace

int64_t parseInteger(const std::string& text, int64_t minimum, int64_t maximum, const std::string& what) {
    const char* end = text.data() + text.size();
    int64_t value = 0;
    const auto [stop, error] = std::from_chars(numberStart(text), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < minimum || value > maximum) {
        throw UsageError("invalid " + what + " '" + text + "': expected a whole number from " +
                         std::to_string(minimum) + " to " + std::to_string(maximum));
    }
    return value;
}

int64_t parseOptionNumber(const std::string& text, int64_t minimum, int64_t maximum,
                          const std::string& what) {
    const bool plain = !text.empty() && text.size() <= 18 && (text[0] != '0' || text.size() == 1) &&
                       std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!plain) {
        throw UsageError("invalid " + what + " '" + text +
                         "': expected decimal digits without sign or leading zero");
    }
    return parseInteger(text, minimum, maximum, what);
}

double parseReal(const std::string& text, bool allowNonFinite, const std::string& what) {
    const char* end = text.data() + text.size();
    double value = 0.0;
    const auto [stop, error] = std::from_chars(numberStart(text), end, value);
    if (text.empty() || error != std::errc() || stop != end || (!allowNonFinite && !std::isfinite(value))) {
        throw UsageError("invalid " + what + " '" + text + "': expected a number");
    }
    return value;
}

}  // namespace pmphost
