#include "RandomMessages.h"

#include <array>
#include <string_view>

namespace dmxtest {

namespace {
constexpr std::string_view punctuationBytes = " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
}

dmx::ByteVector RandomMessages::make(Kind kind, size_t length) {
    dmx::ByteVector out(length);
    for (uint8_t& byte : out) {
        byte = pick(kind == mixed ? static_cast<Kind>(uniform(0, mixed - 1)) : kind);
    }
    return out;
}

std::vector<LabelledMessage> RandomMessages::everyKind(const std::vector<size_t>& lengths) {
    std::vector<LabelledMessage> messages;
    for (int kind = 0; kind < kindCount; ++kind) {
        for (const size_t length : lengths) {
            const auto kindOf = static_cast<Kind>(kind);
            messages.push_back({make(kindOf, length), nameOf(kindOf) + ", length " + std::to_string(length)});
        }
    }
    return messages;
}

std::vector<size_t> RandomMessages::lengthsWithRandom(std::vector<size_t> lengths, int count,
                                                      size_t longest) {
    for (int k = 0; k < count; ++k) {
        lengths.push_back(std::uniform_int_distribution<size_t>(0, longest)(random));
    }
    return lengths;
}

int RandomMessages::uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

std::string RandomMessages::nameOf(Kind kind) {
    constexpr std::array<const char*, kindCount> names = {
        "digits", "capitals", "small letters", "punctuation", "control bytes", "bytes 128-255", "mixed"};
    return names[static_cast<size_t>(kind)];
}

uint8_t RandomMessages::pick(Kind kind) {
    switch (kind) {
        case digits:
            return static_cast<uint8_t>(uniform('0', '9'));
        case capitals:
            return static_cast<uint8_t>(uniform('A', 'Z'));
        case smallLetters:
            return static_cast<uint8_t>(uniform('a', 'z'));
        case punctuation:
            return static_cast<uint8_t>(punctuationBytes[static_cast<size_t>(
                uniform(0, static_cast<int>(punctuationBytes.size()) - 1))]);
        case controls:
            return static_cast<uint8_t>(uniform(0, 31));
        default:  // highBytes
            return static_cast<uint8_t>(uniform(128, 255));
    }
}

}  // namespace dmxtest
