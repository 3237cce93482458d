#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace dmx {

// This symbol is number position of total symbols that carry one message (ISO/IEC 16022
// Structured Append): 2 <= total <= 16, 1 <= position <= total, 1 <= fileId <= 64516.
struct StructuredAppend {
    int32_t position = 1;
    int32_t total = 2;
    int32_t fileId = 1;
};

// The codewords a request asks for before its message, each in its place of ISO/IEC 16022.
struct PrefixFields {
    // ISO/IEC 16022 Macro 06: the reader adds the ISO/IEC 15434 format 06 header and trailer.
    bool macro06 = false;
    std::optional<StructuredAppend> structuredAppend;
    bool readerProgramming = false;
    // FNC1 in first position (after Structured Append): the data is a GS1 element string.
    bool fnc1First = false;
    // An ECI designator, 0 to 999999.
    std::optional<int32_t> eci;
};

// The prefix codewords in fixed storage: a request builds them without allocating.
class PrefixCodewords {
  public:
    // Macro 06 1, Structured Append 4, Reader Programming 1, FNC1 1, ECI 4.
    static constexpr size_t capacity = 11;

    void push_back(uint8_t codeword) { codewords[count++] = codeword; }
    const uint8_t* begin() const { return codewords.data(); }
    const uint8_t* end() const { return codewords.data() + count; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    operator std::span<const uint8_t>() const { return {codewords.data(), count}; }

  private:
    std::array<uint8_t, capacity> codewords{};
    size_t count = 0;
};

// In this order: Macro 06 (237), Structured Append (233 and three codewords), Reader Programming (234),
// FNC1 (232),
// ECI (241 and one to three codewords). The fields must be in their ranges; the combinations the
// standard forbids are the caller's to refuse.
PrefixCodewords prefixCodewords(const PrefixFields& fields);

}  // namespace dmx
