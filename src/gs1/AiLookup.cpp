#include <algorithm>
#include <cstring>

#include "gs1/AiTable.h"

namespace dmx::gs1 {

namespace {

std::string_view digitsOf(const char (&digits)[5]) {
    return {digits, std::strlen(digits)};
}

std::string_view pooled(std::string_view pool, PooledString string) {
    return pool.substr(string.offset, string.length);
}

}  // namespace

std::string_view AiDefinition::req() const {
    return pooled(attributePool, reqText);
}
std::string_view AiDefinition::ex() const {
    return pooled(attributePool, exText);
}
std::string_view AiDefinition::dlQualifiers() const {
    return pooled(attributePool, dlQualifiersText);
}

std::string_view AiDefinition::title() const {
    return pooled(titlePool, aiTitles[static_cast<size_t>(this - aiDefinitions.data())]);
}

std::span<const Component> AiDefinition::components() const {
    return std::span<const Component>(componentPool).subspan(componentRange.offset, componentRange.count);
}

size_t AiDefinition::minDataLength() const {
    size_t length = 0;
    for (const Component& component : components()) {
        length += component.optional ? 0 : component.minLength;
    }
    return length;
}

size_t AiDefinition::maxDataLength() const {
    size_t length = 0;
    for (const Component& component : components()) {
        length += component.maxLength;
    }
    return length;
}

const AiDefinition* findAi(std::string_view digits) {
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return nullptr;
    }
    // The last entry whose first AI is at most the digits is the only one that may hold them: the
    // AIs of a range have one width, and no AI is a prefix of another.
    const auto after = std::upper_bound(
        aiDefinitions.begin(), aiDefinitions.end(), digits,
        [](std::string_view key, const AiDefinition& entry) { return key < digitsOf(entry.first); });
    if (after == aiDefinitions.begin()) {
        return nullptr;
    }
    const AiDefinition& entry = *(after - 1);
    const std::string_view first = digitsOf(entry.first);
    return digits.size() == first.size() && digits <= digitsOf(entry.last) ? &entry : nullptr;
}

size_t aiPrefixLength(std::string_view text) {
    constexpr size_t shortestAi = 2;
    constexpr size_t longestAi = 4;
    for (size_t length = shortestAi; length <= longestAi && length <= text.size(); ++length) {
        if (findAi(text.substr(0, length)) != nullptr) {
            return length;
        }
    }
    return 0;
}

}  // namespace dmx::gs1
