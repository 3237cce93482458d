#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/ByteVector.h"

namespace dmxtest {

// Seeded random messages of one character class, the same for the same seed and calls.
// A message with a text that says what it is, for failure output.
struct LabelledMessage {
    dmx::ByteVector bytes;
    std::string label;
};

class RandomMessages {
  public:
    enum Kind { digits, capitals, smallLetters, punctuation, controls, highBytes, mixed, kindCount };

    explicit RandomMessages(uint32_t seed) : random(seed) {}

    // mixed draws every byte from a class chosen at random for it.
    dmx::ByteVector make(Kind kind, size_t length);
    // A value from low to high, both included.
    int uniform(int low, int high);

    // One message of every kind for every length, kind by kind.
    std::vector<LabelledMessage> everyKind(const std::vector<size_t>& lengths);
    // The given lengths followed by count random ones from 0 to longest.
    std::vector<size_t> lengthsWithRandom(std::vector<size_t> lengths, int count, size_t longest);

    static std::string nameOf(Kind kind);

  private:
    uint8_t pick(Kind kind);

    std::mt19937 random;
};

}  // namespace dmxtest
