/*
 * Produces repeatable pseudo-random test messages in six styles, and finds a style's table entry
 * by its letter. makeMessage seeds a fresh Random for each call and hands it by reference to one
 * generator, so the bytes depend only on class and length, and a shorter message is a prefix of a
 * longer one. Changing the number or order of draws in a generator changes the bytes that follow.
 */
#include "MessageClasses.h"

#include <string_view>

namespace dmxbench {

namespace {

// SplitMix64: small, seeded and the same on every platform, unlike the standard distributions.
class Random {
  public:
    explicit Random(uint64_t seed) : state(seed) {}

    // The state advances by a fixed step, wrapping modulo 2^64, and the mixing works on a copy, so
    // the n-th result depends only on the seed and n.
    uint64_t next() {
        state += 0x9E3779B97F4A7C15u;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    // 0 to bound - 1.
    size_t below(size_t bound) { return static_cast<size_t>(next() % bound); }
    // The alphabet must not be empty, as below would then take a remainder by zero.
    uint8_t pick(std::string_view alphabet) { return static_cast<uint8_t>(alphabet[below(alphabet.size())]); }

  private:
    uint64_t state;
};

constexpr std::string_view capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view digits = "0123456789";

std::vector<uint8_t> capitalsDigitsSpaces(Random& random, size_t length) {
    std::vector<uint8_t> out;
    out.reserve(length);
    while (out.size() < length) {
        out.push_back(random.pick("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "));
    }
    return out;
}

// Application Identifiers with numeric data and alphanumeric batch numbers, parenthesised as a
// human would type them, cut to length.
std::vector<uint8_t> gs1Like(Random& random, size_t length) {
    std::vector<uint8_t> out;
    out.reserve(length + 24);
    while (out.size() < length) {
        for (const std::string_view ai : {"(01)", "(17)", "(10)"}) {
            out.insert(out.end(), ai.begin(), ai.end());
            // One round of the three is 18 + 10 + 8 = 36 bytes, so length 36 is exactly one round
            // and length 100 is three rounds cut from 108.
            const size_t count = ai == "(01)" ? 14 : ai == "(17)" ? 6 : 4;
            for (size_t i = 0; i < count; ++i) {
                out.push_back(ai == "(10)" ? random.pick("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
                                           : random.pick(digits));
            }
        }
    }
    out.resize(length);
    return out;
}

// Sentences of mixed-case words with numbers and punctuation.
std::vector<uint8_t> mixedText(Random& random, size_t length) {
    std::vector<uint8_t> out;
    out.reserve(length + 16);
    while (out.size() < length) {
        const size_t wordLength = 1 + random.below(8);
        // Drawn once per word: 0 gives digits (1 in 10), 1 to 3 a leading capital (3 in 10), 4 to
        // 9 lower case throughout (6 in 10).
        const size_t kind = random.below(10);
        for (size_t i = 0; i < wordLength; ++i) {
            if (kind == 0) {
                out.push_back(random.pick(digits));
            } else if (i == 0 && kind < 4) {
                out.push_back(random.pick(capitals));
            } else {
                out.push_back(random.pick("abcdefghijklmnopqrstuvwxyz"));
            }
        }
        if (random.below(5) == 0) {
            out.push_back(random.pick(".,;:!?-'"));
        }
        out.push_back(' ');
    }
    out.resize(length);
    return out;
}

std::vector<uint8_t> binary(Random& random, size_t length) {
    std::vector<uint8_t> out(length);
    for (uint8_t& byte : out) {
        byte = static_cast<uint8_t>(random.next() >> 56);
    }
    return out;
}

std::vector<uint8_t> randomDigits(Random& random, size_t length) {
    std::vector<uint8_t> out(length);
    for (uint8_t& byte : out) {
        byte = random.pick(digits);
    }
    return out;
}

// Words of 2 to 9 capitals, one space between them.
std::vector<uint8_t> capitalWords(Random& random, size_t length) {
    std::vector<uint8_t> out;
    // A round starts below length and adds at most a space and 9 letters, so the size peaks at
    // length + 9 and the buffer is not reallocated.
    out.reserve(length + 10);
    while (out.size() < length) {
        if (!out.empty()) {
            out.push_back(' ');
        }
        const size_t wordLength = 2 + random.below(8);
        for (size_t i = 0; i < wordLength; ++i) {
            out.push_back(random.pick(capitals));
        }
    }
    out.resize(length);
    return out;
}

}  // namespace

std::vector<uint8_t> makeMessage(MessageClass id, size_t length) {
    // The enumerator's value goes into the seed, so reordering the enum changes the messages of
    // the classes that move: Digits, at 4, uses the constant plus 4.
    Random random(0xD47A3A7121C0FFEEu + static_cast<uint64_t>(id));
    switch (id) {
        case MessageClass::Capitals:
            return capitalsDigitsSpaces(random, length);
        case MessageClass::Gs1Like:
            return gs1Like(random, length);
        case MessageClass::MixedText:
            return mixedText(random, length);
        case MessageClass::Binary:
            return binary(random, length);
        case MessageClass::Digits:
            return randomDigits(random, length);
        case MessageClass::CapitalWords:
            return capitalWords(random, length);
    }
    return {};
}

std::vector<uint8_t> gs1ElementString() {
    constexpr std::string_view text = "(01)09501101530003(17)251231(10)AB12";
    // Equal to the standard length of class b, so both are measured on the same number of bytes.
    static_assert(text.size() == 36);
    return {text.begin(), text.end()};
}

// The pointer goes into the static table, so the caller does not free it. The match is
// case-sensitive.
const MessageClassInfo* findClass(char letter) {
    for (const MessageClassInfo& info : messageClasses) {
        if (info.letter == letter) {
            return &info;
        }
    }
    return nullptr;
}

}  // namespace dmxbench
