#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dmx::label {

// What a check of HIBC or IFA data found: nothing (ok), or the rule broken, with the byte offset
// where it shows (from 0) and what was expected there.
struct DataFault {
    enum Kind : uint8_t {
        None,
        // HIBC
        NoHibcFlag,          // the data does not start with '+'
        HibcCharacter,       // a character outside the 43 of the check character set
        HibcTooShort,        // no data between the flag and the check character
        HibcLabeler,         // a LIC primary whose labeler code is not a letter and three more
        HibcUnitOfMeasure,   // a LIC primary without its unit of measure digit
        HibcCheckCharacter,  // the check character is not the mod 43 sum
        // IFA
        IfaField,        // a field without a data identifier, or an empty one
        IfaNoPpn,        // no 9N field, or more than one
        PpnCharacter,    // a PPN character other than 0-9 and A-Z, or a PPN too short
        PpnCheckDigits,  // the PPN's check digits are not its mod 97 sum
        IfaDate,         // D is not YYMMDD with month 01 to 12 and day 00 to 31
        IfaText,         // 1T or S not 1 to 20 printable characters
    };
    Kind kind = None;
    size_t offset = 0;
    std::string expected;

    explicit operator bool() const { return kind != None; }
};

// ---- HIBC (Health Industry Bar Code) LIC and PAS data -------------------------------------------

// The 43 characters of HIBC data, each worth its position in the check character's sum.
constexpr std::string_view hibcCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// The value of a character in the mod 43 set, or -1.
constexpr int32_t hibcValue(char c) {
    const size_t at = hibcCharacters.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int32_t>(at);
}

// The check character of data (flag included, check character excluded): its values' sum mod 43.
// Every character must be in the set.
constexpr char hibcCheckCharacter(std::string_view data) {
    int32_t sum = 0;
    for (const char c : data) {
        sum += hibcValue(c);
    }
    return hibcCharacters[static_cast<size_t>(sum) % hibcCharacters.size()];
}

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool isCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

// HIBC data as one symbol carries it: '+', then a LIC primary (labeler code of a letter and three
// letters or digits, product code, unit of measure digit), optionally '/' and its secondary, or a
// secondary or PAS data alone ('+$', '+/'), and last the mod 43 check character of all before it.
inline DataFault checkHibc(std::string_view data) {
    if (data.empty() || data[0] != '+') {
        return {DataFault::NoHibcFlag, 0, "+"};
    }
    for (size_t i = 0; i < data.size(); ++i) {
        if (hibcValue(data[i]) < 0) {
            return {DataFault::HibcCharacter, i, {}};
        }
    }
    if (data.size() < 3) {
        return {DataFault::HibcTooShort, data.size(), {}};
    }
    const std::string_view body = data.substr(0, data.size() - 1);
    if (isCapital(body[1])) {
        // LIC primary: +, 4 labeler characters, at least one product character, the unit digit.
        const std::string_view primary = body.substr(0, body.find('/'));
        constexpr size_t labelerEnd = 5;
        for (size_t i = 2; i < labelerEnd; ++i) {
            if (i >= primary.size() || !(isCapital(primary[i]) || isDigit(primary[i]))) {
                return {DataFault::HibcLabeler, i, {}};
            }
        }
        if (primary.size() < labelerEnd + 2 || !isDigit(primary.back())) {
            return {DataFault::HibcUnitOfMeasure, primary.size(), {}};
        }
    }
    const char check = hibcCheckCharacter(body);
    if (data.back() != check) {
        return {DataFault::HibcCheckCharacter, data.size() - 1, std::string(1, check)};
    }
    return {};
}

// ---- IFA PPN (Pharmacy Product Number) data -------------------------------------------------------

// ISO/IEC 15434 format 06 (ANSI MH10.8.2 data identifiers): the header and trailer that a Data
// Matrix Macro 06 codeword stands for, and the separator of its fields.
constexpr std::string_view format06Header =
    "[)>\x1E"
    "06\x1D";
constexpr std::string_view format06Trailer = "\x1E\x04";
constexpr char fieldSeparator = '\x1D';

// The two check digits of a PPN body: the sum of each character's code times its position plus
// one (from 1, so the first weighs 2), mod 97, as two digits.
inline std::string ppnCheckDigits(std::string_view body) {
    int64_t sum = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        sum += static_cast<int64_t>(static_cast<uint8_t>(body[i])) * static_cast<int64_t>(i + 2);
    }
    const auto digits = static_cast<int32_t>(sum % 97);
    return {static_cast<char>('0' + digits / 10), static_cast<char>('0' + digits % 10)};
}

// A PPN: letters and digits (the registration agency code, "11" for Germany, the national
// product number) and two check digits.
inline DataFault checkPpn(std::string_view ppn, size_t offset) {
    constexpr size_t shortest = 4;
    for (size_t i = 0; i < ppn.size(); ++i) {
        if (!isDigit(ppn[i]) && !isCapital(ppn[i])) {
            return {DataFault::PpnCharacter, offset + i, {}};
        }
    }
    if (ppn.size() < shortest) {
        return {DataFault::PpnCharacter, offset + ppn.size(), {}};
    }
    const std::string expected = ppnCheckDigits(ppn.substr(0, ppn.size() - 2));
    if (ppn.substr(ppn.size() - 2) != expected) {
        return {DataFault::PpnCheckDigits, offset + ppn.size() - 2, expected};
    }
    return {};
}

// The data of an IFA label without its envelope: when data is framed by the format 06 header and
// trailer, what lies between them, else data itself.
constexpr std::string_view ifaFields(std::string_view data) {
    if (data.size() >= format06Header.size() + format06Trailer.size() && data.starts_with(format06Header) &&
        data.ends_with(format06Trailer)) {
        return data.substr(format06Header.size(),
                           data.size() - format06Header.size() - format06Trailer.size());
    }
    return data;
}

// The IFA fields (without envelope), separated by GS: each a data identifier (up to three digits
// and a capital) and its data; exactly one 9N with a valid PPN; D an expiry date YYMMDD (day 00:
// the end of the month); 1T (batch) and S (serial number) 1 to 20 printable characters. Other data
// identifiers pass unchecked. offset is where fields starts in the message, for the fault's offset.
inline DataFault checkIfaFields(std::string_view fields, size_t offset) {
    constexpr size_t longestText = 20;
    size_t ppnCount = 0;
    size_t start = 0;
    while (start <= fields.size()) {
        const size_t end = std::min(fields.find(fieldSeparator, start), fields.size());
        const std::string_view field = fields.substr(start, end - start);
        const size_t at = offset + start;
        size_t digits = 0;
        while (digits < field.size() && digits < 3 && isDigit(field[digits])) {
            ++digits;
        }
        if (digits >= field.size() || !isCapital(field[digits]) || digits + 1 == field.size()) {
            return {DataFault::IfaField, at, {}};
        }
        const std::string_view identifier = field.substr(0, digits + 1);
        const std::string_view value = field.substr(digits + 1);
        const size_t valueAt = at + digits + 1;
        if (identifier == "9N") {
            ++ppnCount;
            if (const DataFault fault = checkPpn(value, valueAt)) {
                return fault;
            }
        } else if (identifier == "D") {
            const auto number = [&value](size_t i) { return (value[i] - '0') * 10 + (value[i + 1] - '0'); };
            bool valid = value.size() == 6;
            for (size_t i = 0; valid && i < value.size(); ++i) {
                valid = isDigit(value[i]);
            }
            if (!valid || number(2) < 1 || number(2) > 12 || number(4) > 31) {
                return {DataFault::IfaDate, valueAt, "YYMMDD"};
            }
        } else if (identifier == "1T" || identifier == "S") {
            bool printable = value.size() <= longestText;
            for (const char c : value) {
                printable = printable && c > ' ' && c < '\x7F';
            }
            if (!printable) {
                return {DataFault::IfaText, valueAt, {}};
            }
        }
        start = end + 1;
    }
    if (ppnCount != 1) {
        return {DataFault::IfaNoPpn, offset, "9N"};
    }
    return {};
}

}  // namespace dmx::label
