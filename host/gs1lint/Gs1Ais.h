#pragma once

#include <array>
#include <cstdint>

namespace pmphost {

// The GS1 Application Identifiers that pmphost's GS1 checks know, with the format of their data
// as the GS1 General Specifications give it (N: digits, X: GS1 character set 82).

enum class Gs1Characters : uint8_t { digits, cset82 };

// A rule on the value of one part of an AI's data, beyond its characters.
enum class Gs1ValueRule : uint8_t {
    none,
    checkDigit,   // the last digit is the GS1 mod 10 check digit of the digits before it
    date,         // YYMMDD
    dateOrMonth,  // YYMMDD, where day 00 stands for the last day of the month
    time,         // HH, HHMM or HHMMSS
};

// One part of the data: its characters and length, e.g. N13 (13 to 13 digits) or X..17 (0 or 1
// to 17 characters; an optional part has minLength 0).
struct Gs1DataPart {
    Gs1Characters characters = Gs1Characters::digits;
    uint8_t minLength = 0;
    uint8_t maxLength = 0;  // 0: no such part
    Gs1ValueRule rule = Gs1ValueRule::none;
};

// A run of AIs with one data format: first to last by numeric value, written with aiDigits digits.
struct Gs1AiFormat {
    uint16_t first;
    uint16_t last;
    uint8_t aiDigits;
    std::array<Gs1DataPart, 3> parts;
    const char* title;

    // The least and the most characters of data the AI takes.
    unsigned minLength() const;
    unsigned maxLength() const;
    bool allDigits() const;
};

// The format of the AI with this numeric value, or nullptr for an AI the checks do not know.
const Gs1AiFormat* findGs1Ai(unsigned value);

// The format whose AIs differ from value only in the last of four digits (the 310n of 3109), or
// nullptr: a hint for an AI that is not in the table.
const Gs1AiFormat* findGs1AiFamily(unsigned value);

}  // namespace pmphost
