#pragma once

#include <string_view>
#include <vector>

// Small text helpers of the GS1 component, for element strings, linters and URIs (ASCII only).
namespace dmx::gs1 {

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// True when every character is a digit (so for the empty text too).
constexpr bool allDigits(std::string_view text) {
    for (const char c : text) {
        if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

// The value of a hexadecimal digit of either case, or -1.
constexpr int hexValue(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Whether text starts with prefix, letters compared without regard to case.
constexpr bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t k = 0; k < prefix.size(); ++k) {
        if (lower(text[k]) != lower(prefix[k])) {
            return false;
        }
    }
    return true;
}

// Calls take(part) for each part of list between separators (one empty part for an empty list).
template <typename Take>
void forEachPart(std::string_view list, char separator, Take take) {
    while (true) {
        const size_t end = list.find(separator);
        take(list.substr(0, end));
        if (end == std::string_view::npos) {
            return;
        }
        list.remove_prefix(end + 1);
    }
}

// The parts of text between separators, as forEachPart takes them.
inline std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    forEachPart(text, separator, [&parts](std::string_view part) { parts.push_back(part); });
    return parts;
}

}  // namespace dmx::gs1
