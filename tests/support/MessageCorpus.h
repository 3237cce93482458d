#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/ByteVector.h"

namespace dmxtest {

// Seeded messages of the kinds people put in Data Matrix symbols, the same for the same seed.
class MessageCorpus {
  public:
    enum Kind {
        gs1,
        url,
        partNumber,
        digits,
        text,
        x12Segment,
        edifactSegment,
        binary,
        accentedUtf8,
        longText,
        kindCount
    };

    struct Message {
        dmx::ByteVector bytes;
        // gs1: the element string as the GS1 parser writes it, separators as the byte 64.
        bool gs1 = false;
        std::string label;
    };

    explicit MessageCorpus(uint32_t seed) : random(seed) {}

    Message make(Kind kind);
    // count messages of every kind, kind by kind.
    std::vector<Message> everyKind(int count);

    static std::string nameOf(Kind kind);

  private:
    int uniform(int low, int high);
    std::string pick(const std::string& alphabet, int length);
    std::string pickWord();

    std::mt19937 random;
};

}  // namespace dmxtest
