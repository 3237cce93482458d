#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace dmxbench {

// The message classes measured by the benchmarks and the instruction-count driver. Each is made
// by a seeded generator, so every run and every tool sees the same bytes.
enum class MessageClass { Capitals, Gs1Like, MixedText, Binary, Digits, CapitalWords };

struct MessageClassInfo {
    MessageClass id;
    char letter;            // a to f
    std::string_view name;  // a short name for benchmark labels
    size_t standardLength;  // the length of the measured whole encode
};

inline constexpr std::array<MessageClassInfo, 6> messageClasses{{
    {MessageClass::Capitals, 'a', "capitals", 16},
    {MessageClass::Gs1Like, 'b', "gs1like", 36},
    {MessageClass::MixedText, 'c', "mixedtext", 100},
    {MessageClass::Binary, 'd', "binary", 500},
    {MessageClass::Digits, 'e', "digits", 1500},
    {MessageClass::CapitalWords, 'f', "capwords", 1200},
}};

// A message of the class, length bytes long.
std::vector<uint8_t> makeMessage(MessageClass id, size_t length);

// A valid GS1 element string of 36 bytes, the numeric and alphanumeric data of class b.
std::vector<uint8_t> gs1ElementString();

// The class with the letter, or nullptr.
const MessageClassInfo* findClass(char letter);

}  // namespace dmxbench
